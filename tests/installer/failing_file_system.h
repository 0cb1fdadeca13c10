// A file system that fails on demand, over the real one: the installer
// tests put disk faults between their code and the disk with it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "twsdk/ui/core/file_system.h"

namespace lv_test {

class FailingFileSystem : public twsdk::ui::file_system {
public:
    enum class Fault { None, CreateFails, DiskFullAfter, CloseFails, ReplaceFails };
    Fault fault = Fault::None;
    std::size_t room = 0;  // bytes that fit before the disk is full
    std::optional<std::uint64_t> free;  // what the volume reports as free; the real answer when unset
    std::vector<std::wstring> created;  // every file made
    std::wstring only_below;            // the fault hits paths that start with this (all when empty)

    bool hits(const std::wstring& p) const { return p.compare(0, only_below.size(), only_below) == 0; }

    std::vector<std::wstring> folders;  // every folder asked for
    twsdk::ui::make_directory_result make_directory(const std::wstring& p) override {
        folders.push_back(p);
        return real().make_directory(p);
    }
    twsdk::ui::path_kind probe(const std::wstring& p) override { return real().probe(p); }
    std::unique_ptr<twsdk::ui::output_file> create_new(const std::wstring& p, bool& exists) override {
        created.push_back(p);
        if (fault == Fault::CreateFails && hits(p)) {
            exists = false;
            return nullptr;
        }
        auto inner = real().create_new(p, exists);
        if (!inner) return nullptr;
        return std::make_unique<File>(std::move(inner), *this, hits(p));
    }
    bool replace(const std::wstring& from, const std::wstring& to) override {
        return !(fault == Fault::ReplaceFails && hits(to)) && real().replace(from, to);
    }
    void remove(const std::wstring& p) override { real().remove(p); }
    bool is_absolute(const std::wstring& p) const override { return twsdk::ui::native_file_system().is_absolute(p); }
    std::optional<std::uint64_t> file_size(const std::wstring& p) override { return real().file_size(p); }
    std::optional<std::uint64_t> free_bytes(const std::wstring& folder) override {
        return free ? free : real().free_bytes(folder);
    }

private:
    static twsdk::ui::file_system& real() { return twsdk::ui::native_file_system(); }

    class File : public twsdk::ui::output_file {
    public:
        File(std::unique_ptr<twsdk::ui::output_file> inner, FailingFileSystem& owner, bool hit)
            : inner_(std::move(inner)), owner_(owner), hit_(hit) {}
        bool write(const std::uint8_t* bytes, std::size_t count) override {
            if (owner_.fault == Fault::DiskFullAfter && hit_) {
                const std::size_t fits = std::min(count, owner_.room);
                owner_.room -= fits;
                inner_->write(bytes, fits);
                return fits == count;
            }
            return inner_->write(bytes, count);
        }
        void set_times(std::int64_t c, std::int64_t m) override { inner_->set_times(c, m); }
        bool close() override { return inner_->close() && !(owner_.fault == Fault::CloseFails && hit_); }

    private:
        std::unique_ptr<twsdk::ui::output_file> inner_;
        FailingFileSystem& owner_;
        bool hit_;
    };
};

}  // namespace lv_test
