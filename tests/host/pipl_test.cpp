// The property list resource as the host reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fxhost/pipl.h"
#include "fxhost/sim_host.h"
#include "sdk/host_api.h"

TEST(PiplResource, CarriesTheTwelvePropertiesInOrder) {
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  ASSERT_TRUE(fxhost::ReadPiplFromFile(fxhost::ExecutableFolder() + L"\\Lumivane.aex", &props, &error))
      << error;
  const char* keys[] = {"kind", "name", "catg", "8664", "ePVR", "eSVR",
                        "eVER", "eINF", "eGLO", "eGL2", "eMNA", "aeRD"};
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
  EXPECT_EQ(props[4].AsU32(), (2u << 16) | 0u);
  EXPECT_EQ(props[5].AsU32(), (13u << 16) | 25u);
  EXPECT_EQ(props[6].AsU32(), uint32_t(LV_VERSION_WORD));
  EXPECT_EQ(props[7].AsU32(), 0u);
  EXPECT_EQ(props[8].AsU32(), uint32_t(LV_OUT_FLAGS));
  EXPECT_EQ(props[9].AsU32(), uint32_t(LV_OUT_FLAGS2));
  EXPECT_EQ(props[10].AsPascal(), "TARNWELL Lumivane");
  EXPECT_EQ(props[11].AsU32(), 0u);
}

TEST(PiplResource, FlagWordsNameTheDeclaredCapabilities) {
  EXPECT_EQ(uint32_t(LV_OUT_FLAGS),
            uint32_t(PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY | PF_OutFlag_PIX_INDEPENDENT |
                     PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI));
  EXPECT_EQ(uint32_t(LV_OUT_FLAGS2),
            uint32_t(PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS | PF_OutFlag2_I_USE_3D_CAMERA |
                     PF_OutFlag2_I_USE_3D_LIGHTS | PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
                     PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                     PF_OutFlag2_SUPPORTS_THREADED_RENDERING |
                     PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER));
}

TEST(PiplParser, RefusesTruncatedLists) {
  // header + one 4-byte property, then cut at every length
  const uint8_t full[] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'M', 'I', 'B', '8', 'd', 'n', 'i', 'k',
                          0, 0, 0, 0, 4, 0, 0, 0, 'T', 'K', 'F', 'e'};
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  ASSERT_TRUE(fxhost::ParsePipl(full, sizeof full, &props, &error)) << error;
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0].AsFourCC(), "eFKT");
  for (size_t cut = 0; cut < sizeof full; ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(fxhost::ParsePipl(full, cut, &props, &error));
  }
}
