// The property list as the host reads it: decoded from the built plug-in
// file, not from the constants that wrote it, and the host's decision to
// load a plug-in from it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fxhost/pipl.h"
#include "fxhost/pipl_module.h"
#include "plugin_fixture.h"
#include "sdk/host_api.h"

namespace {

// Each int is cut to its low byte, so callers can write byte lists as plain integer literals; a
// value above 255 would wrap.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

// Reads the property list from the plug-in file beside the test program. A failed read records a
// test failure with the reader's error text but still returns the list, so callers' size checks
// stop the test.
std::vector<fxhost::PiplProperty> ReadBuiltPlugin() {
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  EXPECT_TRUE(fxhost::ReadPiplFromFile(fxhost::ExecutableFolder() + L"\\Lumivane.aex", &props, &error)) << error;
  return props;
}

// A property list as a resource compiler lays it out: header, then each
// property with its four-character codes stored as 32-bit values.
struct FixtureProperty {
  std::string key;
  std::vector<uint8_t> data;
};
// Lays the bytes out little-endian: a six-byte header whose first byte is 1, a 32-bit count, then
// for each property the vendor code, the key, four id bytes, the padded length and the data. One
// property "kind" with four data bytes gives 6 + 4 + 4 + 4 + 4 + 4 + 4 = 30 bytes, with the
// length's low byte at offset 22.
std::vector<uint8_t> ListBytes(const std::vector<FixtureProperty>& props) {
  std::vector<uint8_t> out = Bytes({1, 0, 0, 0, 0, 0});
  const uint32_t count = uint32_t(props.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(count >> (8 * i)));
  for (const FixtureProperty& p : props) {
    // Each code is written last character first. The reader reports keys in their written order,
    // while data bytes 'T','K','F','e' come back from AsFourCC as "eFKT".
    for (const char* code : {"8BIM", p.key.c_str()})
      for (int i = 3; i >= 0; --i) out.push_back(uint8_t(code[i]));
    // Data is padded with zeros to a multiple of four and the padded size is written as the
    // length, so the 9-byte Pascal name is stored as 12 bytes; the reader refuses a length that is
    // not padded.
    std::vector<uint8_t> data = p.data;
    while (data.size() % 4) data.push_back(0);
    const uint32_t length = uint32_t(data.size());
    // The property id is always written as zero, which the reader reports as id 0.
    for (int i = 0; i < 4; ++i) out.push_back(0);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// Stores one 32-bit value low byte first, so 0x00020000 becomes 00 00 02 00. Read as two 16-bit
// words with the major first, that is version 0.2.
std::vector<uint8_t> Word32(uint32_t v) {
  return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

}  // namespace

// Checks the order, vendor, id and padding of every property in the built file, then reads each
// value through the accessor for its kind.
TEST(PluginPropertyList, ReadsFromTheBuiltPluginAsItsIdentityTable) {
  const std::vector<fxhost::PiplProperty> props = ReadBuiltPlugin();
  // These are the keys in file order; the fixed indexes below depend on that order.
  const char* keys[] = {"kind", "name", "catg", "8664", "ePVR", "eSVR", "eVER", "eINF", "eGLO", "eGL2", "eMNA", "aeFL"};
  ASSERT_EQ(props.size(), std::size(keys));
  for (size_t i = 0; i < props.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(props[i].key, keys[i]);
    EXPECT_EQ(props[i].vendor, "8BIM");
    EXPECT_EQ(props[i].id, 0);
    EXPECT_EQ(props[i].data.size() % 4, 0u);
  }
  EXPECT_EQ(props[0].AsFourCC(), "eFKT");
  EXPECT_EQ(props[1].AsPascal(), "Lumivane");
  EXPECT_EQ(props[2].AsPascal(), "Tarnwell");
  EXPECT_EQ(props[3].AsCString(), "EntryPointFunc");
  // Two 16-bit words, major first.
  EXPECT_EQ(props[4].data, Bytes({0x02, 0, 0, 0}));
  EXPECT_EQ(props[4].AsVersion(), (fxhost::PiplVersion{2, 0}));
  // Each word is stored low byte first: 0D 00 is 13 and 19 00 is 25, which gives 13.25.
  EXPECT_EQ(props[5].data, Bytes({0x0D, 0, 0x19, 0}));
  EXPECT_EQ(props[5].AsVersion(), (fxhost::PiplVersion{13, 25}));
  // Version 1.3.0, stage release, build 168.
  EXPECT_EQ(props[6].AsU32(), 0x986A8u);
  EXPECT_EQ(props[7].AsU32(), 0u);
  EXPECT_EQ(props[8].AsU32(), 0x06008406u);
  EXPECT_EQ(props[9].AsU32(), 0x1800140Fu);
  EXPECT_EQ(props[10].AsPascal(), "TARNWELL Lumivane");
  EXPECT_EQ(props[11].AsU32(), 0u);

  std::string reason;
  // The built file's own list must pass the same check the host applies before it loads a plug-in.
  EXPECT_TRUE(fxhost::AcceptPlugin(props, &reason)) << reason;
}

// The host takes the version and flag words from both places; they must
// agree.
TEST_F(PluginTest, GlobalSetupWritesTheWordsThePropertyListHolds) {
  const std::vector<fxhost::PiplProperty> props = ReadBuiltPlugin();
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  const fxhost::PiplProperty* version = fxhost::FindProperty(props, "eVER");
  const fxhost::PiplProperty* flags = fxhost::FindProperty(props, "eGLO");
  const fxhost::PiplProperty* flags2 = fxhost::FindProperty(props, "eGL2");
  ASSERT_TRUE(version && flags && flags2);
  // The words that global setup returns in out_data must equal the file's eVER, eGLO and eGL2
  // values bit for bit. Both sides are compared as unsigned 32-bit words.
  EXPECT_EQ(uint32_t(host.out_data().my_version), version->AsU32());
  EXPECT_EQ(uint32_t(host.out_data().out_flags), flags->AsU32());
  EXPECT_EQ(uint32_t(host.out_data().out_flags2), flags2->AsU32());
  // Pairs with global setup, so the test ends with the plug-in set down before TearDown gathers
  // the host's complaints.
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
}

TEST(PluginPropertyList, FlagWordsNameTheDeclaredCapabilities) {
  // Ties each flag word to the named capability bits. A capability added or dropped must show here
  // as well as in the numeric check of the property list.
  EXPECT_EQ(uint32_t(LV_OUT_FLAGS),
            uint32_t(PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY | PF_OutFlag_PIX_INDEPENDENT |
                     PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI));
  EXPECT_EQ(uint32_t(LV_OUT_FLAGS2),
            uint32_t(PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS | PF_OutFlag2_I_USE_3D_CAMERA |
                     PF_OutFlag2_I_USE_3D_LIGHTS | PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
                     PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                     PF_OutFlag2_SUPPORTS_THREADED_RENDERING | PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER));
}

// What the host loads and what it refuses, from the property list alone.
TEST(PluginPropertyList, HostRefusesOtherInterfaceVersionsAndNewerEffectVersions) {
  const std::vector<uint8_t> pascal_name = Bytes({8, 'L', 'u', 'm', 'i', 'v', 'a', 'n', 'e'});
  const std::vector<uint8_t> entry = {'E', 'n', 't', 'r', 'y', 'P', 'o', 'i', 'n', 't', 'F', 'u', 'n', 'c', 0};
  // Builds a minimal five-property list in which only the two version properties vary.
  const auto list = [&](std::vector<uint8_t> interface_version, std::vector<uint8_t> spec_version) {
    return ListBytes({{"kind", Bytes({'T', 'K', 'F', 'e'})},
                      {"name", pascal_name},
                      {"8664", entry},
                      {"ePVR", interface_version},
                      {"eSVR", spec_version}});
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"2.0 and 13.25", list(Bytes({2, 0, 0, 0}), Bytes({13, 0, 25, 0})), true},
      {"2.1 and 13.20", list(Bytes({2, 0, 1, 0}), Bytes({13, 0, 20, 0})), true},
      // The old encodings, one 32-bit word each: read as 0.2 and 25.13.
      {"interface as one word 0x00020000", list(Word32(0x00020000), Bytes({13, 0, 25, 0})), false},
      {"specification as one word 0x000D0019", list(Bytes({2, 0, 0, 0}), Word32(0x000D0019)), false},
      {"interface 3.0", list(Bytes({3, 0, 0, 0}), Bytes({13, 0, 25, 0})), false},
      {"specification 13.26", list(Bytes({2, 0, 0, 0}), Bytes({13, 0, 26, 0})), false},
      {"specification 14.0", list(Bytes({2, 0, 0, 0}), Bytes({14, 0, 0, 0})), false},
      {"no effect kind",
       ListBytes(
           {{"name", pascal_name}, {"8664", entry}, {"ePVR", Bytes({2, 0, 0, 0})}, {"eSVR", Bytes({13, 0, 25, 0})}}),
       false},
      {"no entry point",
       ListBytes(
           {{"kind", Bytes({'T', 'K', 'F', 'e'})}, {"ePVR", Bytes({2, 0, 0, 0})}, {"eSVR", Bytes({13, 0, 25, 0})}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<fxhost::PiplProperty> props;
    std::string error;
    // Every case must parse, so each refusal comes from AcceptPlugin alone and not from malformed
    // bytes.
    ASSERT_TRUE(fxhost::ParsePipl(c.bytes.data(), c.bytes.size(), &props, &error)) << error;
    std::string reason;
    EXPECT_EQ(fxhost::AcceptPlugin(props, &reason), c.accepted) << reason;
    // A reason is given exactly when the plug-in is refused and left empty when it is accepted.
    EXPECT_EQ(reason.empty(), c.accepted);
  }
}

TEST(PluginPropertyList, MalformedListsAreRefused) {
  // header + one 4-byte property, then cut at every length
  const std::vector<uint8_t> full = ListBytes({{"kind", Bytes({'T', 'K', 'F', 'e'})}});
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  ASSERT_TRUE(fxhost::ParsePipl(full.data(), full.size(), &props, &error)) << error;
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0].AsFourCC(), "eFKT");
  // Every shorter prefix, including length zero, must fail. Each must also leave props empty even
  // though props still holds the property from the full parse, so a failed parse clears its
  // output.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(fxhost::ParsePipl(full.data(), cut, &props, &error));
    EXPECT_TRUE(props.empty());
  }
  struct Case {
    const char* name;
    size_t offset;
    uint8_t value;
  } damaged[] = {{"resource version 2", 0, 2}, {"list version 1", 2, 1}, {"length not padded", 22, 3}};
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = full;
    bytes[c.offset] = c.value;
    EXPECT_FALSE(fxhost::ParsePipl(bytes.data(), bytes.size(), &props, &error));
  }
}

// The whole path: a copy of the plug-in whose property list carries the
// old encodings (one 32-bit word per version) is refused by the host before
// any of its code runs.
TEST(PluginPropertyList, TheHostRefusesAPluginFileWithTheOldVersionWords) {
  const std::vector<fxhost::PiplProperty> props = ReadBuiltPlugin();
  ASSERT_FALSE(props.empty());
  std::vector<FixtureProperty> old_list;
  // Every property is copied unchanged except the two version words, which get the one-word
  // encodings. The rebuilt list therefore differs from the built one only there.
  for (const fxhost::PiplProperty& p : props) {
    std::vector<uint8_t> data = p.data;
    if (p.key == "ePVR") data = Word32(0x00020000);
    if (p.key == "eSVR") data = Word32(0x000D0019);
    old_list.push_back({p.key, data});
  }
  std::vector<uint8_t> bytes = ListBytes(old_list);

  wchar_t temp[MAX_PATH] = L"";
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  // The process id in the file name keeps concurrent test processes from sharing the copy.
  const std::wstring copy = std::wstring(temp) + L"lv-old-pipl-" + std::to_wstring(GetCurrentProcessId()) + L".aex";
  // Deletes the copy when the test leaves its scope, including early exits from failed ASSERTs.
  struct Remove {
    std::wstring path;
    ~Remove() { DeleteFileW(path.c_str()); }
  } remove{copy};
  // FALSE lets CopyFileW overwrite a copy that an earlier run with the same process id left
  // behind.
  ASSERT_TRUE(CopyFileW((fxhost::ExecutableFolder() + L"\\Lumivane.aex").c_str(), copy.c_str(), FALSE));
  // FALSE keeps the copy's other resources; only the entry written below changes.
  HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResourceW(update, L"PIPL", MAKEINTRESOURCEW(16000), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              bytes.data(), DWORD(bytes.size())));
  // FALSE commits the pending change to the file; TRUE would discard it.
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

  std::vector<fxhost::PiplProperty> read;
  std::string error;
  // Rereads the copy, so the checks below are on the bytes the host will read.
  ASSERT_TRUE(fxhost::ReadPiplFromFile(copy, &read, &error)) << error;
  ASSERT_EQ(read.size(), props.size());
  // Word32(0x00020000) is stored as 00 00 02 00, which reads as 0.2. Word32(0x000D0019) is stored
  // as 19 00 0D 00, which reads as 25.13.
  EXPECT_EQ(fxhost::FindProperty(read, "ePVR")->AsVersion(), (fxhost::PiplVersion{0, 2}));
  EXPECT_EQ(fxhost::FindProperty(read, "eSVR")->AsVersion(), (fxhost::PiplVersion{25, 13}));
  {
    // The host lives in its own block, so it is destroyed before Remove deletes the copy.
    fxhost::SimHost host;
    EXPECT_FALSE(host.Load(copy, &error));
    // The refusal names the interface version as read, which shows that the ePVR check is the one
    // that refused the file.
    EXPECT_NE(error.find("interface version 0.2"), std::string::npos) << error;
    EXPECT_FALSE(host.loaded());
  }
}
