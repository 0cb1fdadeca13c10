// The toolkit's one exception type and the fixed texts it carries.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace twsdk::ui {

// Carries its text as a plain string. No error code or cause is kept, so callers can tell failures
// apart only by comparing message with the tw_error texts.
class tw_exception : public std::exception {
public:
    // The view is copied into message, so the caller's text need not outlive the exception.
    explicit tw_exception(std::string_view text) : message(text) {}
    // The pointer stays valid while the exception lives and message is not changed. message is
    // public, so assigning to it also changes what what() returns.
    const char* what() const noexcept override { return message.c_str(); }

    // Public and writable: a catcher can append context to it before rethrowing.
    std::string message;
};

// Every text the toolkit throws, byte for byte.
namespace tw_error {
// Each text is a constexpr view of a string literal, so it lasts for the whole program and can be
// handed straight to tw_exception, which copies it.
inline constexpr std::string_view d2d_factory = "unable to create a d2d resource factory";
inline constexpr std::string_view render_target = "unable to create a d2d render target";
inline constexpr std::string_view solid_brushes = "unable to create one or more solid brushes";
inline constexpr std::string_view write_factory = "unable to create the write factory";
inline constexpr std::string_view text_format = "unable to initialize the d2d write factory";
inline constexpr std::string_view dotted_stroke = "unable to initialize the dotted stroke";
inline constexpr std::string_view native_window = "unable to create the window";
inline constexpr std::string_view imaging_factory = "unable to create the imaging factory";
inline constexpr std::string_view format_converter = "unable to create the bitmap format converter";
inline constexpr std::string_view converter_bitmap = "unable to create a bitmap from the format converter";
inline constexpr std::string_view wic_bitmap = "unable to create a bitmap from a WIC bitmap";
inline constexpr std::string_view shared_bitmap = "unable to create a shared bitmap";
inline constexpr std::string_view lock_bitmap = "unable to lock the bitmap data";
inline constexpr std::string_view bitmap_data = "unable to retrieve the bitmap data";
inline constexpr std::string_view update_bitmap = "unable to update the bitmap data";
// The escaped quotes are part of the text, so the stored message contains literal double-quote
// characters around the word select.
inline constexpr std::string_view folder_dialog_create = "unable to create the folder \"select\" dialog box";
inline constexpr std::string_view folder_dialog_setup = "unable to setup the folder \"select\" dialog box";
inline constexpr std::string_view folder_dialog_show = "unable to display the folder \"select\" dialog box";
inline constexpr std::string_view folder_dialog_selection =
    "unable to retrieve the selection from the folder \"select\" dialog box";
inline constexpr std::string_view folder_dialog_result =
    "unable to retrieve a result from the folder \"select\" dialog box";
// Only this file-dialog text quotes the dialog kind; the other file-dialog texts name no kind.
inline constexpr std::string_view file_dialog_create = "unable to create the file \"open\" dialog box";
inline constexpr std::string_view file_dialog_setup = "unable to setup the file dialog box";
inline constexpr std::string_view file_dialog_show = "unable to display the file dialog box";
inline constexpr std::string_view file_dialog_selection = "unable to retrieve the selection from the file dialog box";
inline constexpr std::string_view file_dialog_item = "unable to retrieve an item from the file dialog box";
inline constexpr std::string_view file_dialog_result = "unable to retrieve a result from the file dialog box";
}  // namespace tw_error

}  // namespace twsdk::ui
