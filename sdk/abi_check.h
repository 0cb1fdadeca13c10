// The host's 64-bit binary interface, checked at compile time: the size of
// every declared record and the offset of its fields, the slot of every
// suite function, the value of every command, error code and flag. A later
// edit of sdk/ that moves a byte the host reads fails the build here rather
// than crashing the host. Included by the plug-in (host/entry_point.cpp)
// and by the simulated host (fxhost/sim_host.cpp), so both agree with the
// host and with each other.
//
// The figures are the host's, written out independently of the
// declarations: never change one to make a declaration pass.
#pragma once

#include <cstddef>

#include "sdk/host_api.h"

// Each check stops the build with a message naming the record, field or constant, so a failure
// points straight at what moved.
#define LV_ABI_SIZE(T, n) static_assert(sizeof(T) == (n), "size of " #T)
// offsetof takes nested designators such as uu.id or effect_win.area, giving the offset from the
// start of the outer record.
#define LV_ABI_AT(T, field, off) static_assert(offsetof(T, field) == (off), "offset of " #T "." #field)
// A slot is one 8-byte function pointer, so slot 6 must sit at byte 48 of the suite.
#define LV_ABI_SLOT(S, fn, slot) static_assert(offsetof(S, fn) == (slot) * 8, "slot of " #S "." #fn)
// n slots make n times 8 bytes, so adding or dropping a function anywhere in the suite changes its
// size and fails here even if every checked slot still matches.
#define LV_ABI_SLOTS(S, n) static_assert(sizeof(S) == (n) * 8, "slot count of " #S)
#define LV_ABI_VALUE(name, v) static_assert((name) == (v), "value of " #name)
// The cast lets enum or signed flags compare against an unsigned shift, which matters for bit 31,
// where the flag must equal 2147483648.
#define LV_ABI_BIT(name, bit) static_assert(static_cast<uint32_t>(name) == (1u << (bit)), "bit of " #name)

namespace lv_abi_check {

// Every slot and pointer offset below assumes 8-byte pointers; on a 32-bit build this assert names
// that cause directly.
static_assert(sizeof(void*) == 8, "the host is 64-bit");

// ---------------------------------------------------------------------------
// Scalars
LV_ABI_SIZE(A_long, 4);
// A_long and A_u_long stay 4 bytes on the 64-bit host, unlike handles and pointers, which are 8.
LV_ABI_SIZE(A_u_long, 4);
LV_ABI_SIZE(A_short, 2);
LV_ABI_SIZE(A_char, 1);
// A_Boolean and PF_Boolean are one byte while SPBoolean is four, so a flag of one kind cannot be
// written through a pointer to another.
LV_ABI_SIZE(A_Boolean, 1);
LV_ABI_SIZE(PF_Boolean, 1);
LV_ABI_SIZE(PF_Fixed, 4);
LV_ABI_SIZE(PF_FpLong, 8);
LV_ABI_SIZE(PF_FpShort, 4);
// Only these two flag types are 2 bytes; the edge, compare and slider flag types below are 4.
LV_ABI_SIZE(PF_ValueDisplayFlags, 2);
LV_ABI_SIZE(PF_RenderOutputFlags, 2);
LV_ABI_SIZE(PF_SampleEdgeBehav, 4);
LV_ABI_SIZE(PF_ArbCompareResult, 4);
LV_ABI_SIZE(PF_FSliderFlags, 4);
LV_ABI_SIZE(PF_Handle, 8);
LV_ABI_SIZE(SPErr, 4);
LV_ABI_SIZE(SPBoolean, 4);
LV_ABI_SIZE(AEGP_LTimeMode, 2);
LV_ABI_SIZE(AEGP_ObjectType, 4);
LV_ABI_SIZE(AEGP_LightType, 4);
LV_ABI_SIZE(AEGP_CameraType, 4);
LV_ABI_SIZE(AEGP_DynStreamFlags, 4);
// AEGP_ChannelOrder is a single byte, unlike the 4-byte enumerations around it.
LV_ABI_SIZE(AEGP_ChannelOrder, 1);
LV_ABI_SIZE(DRAWBOT_Boolean, 1);
LV_ABI_SIZE(DRAWBOT_PixelLayout, 4);
// The DRAWBOT layout and anti-alias enums are 4 bytes, while DRAWBOT_Boolean is 1.
LV_ABI_SIZE(DRAWBOT_AntiAliasPolicy, 4);

// Small value records
LV_ABI_SIZE(A_Time, 8);
// The field before scale fills bytes 0 to 3, and scale fills bytes 4 to 7.
LV_ABI_AT(A_Time, scale, 4);
LV_ABI_SIZE(A_Ratio, 8);
// A_Ratio is two 4-byte halves, with den in the second.
LV_ABI_AT(A_Ratio, den, 4);
LV_ABI_SIZE(A_LRect, 16);
// 16, 24 and 32 bytes are two, three and four times 8.
LV_ABI_SIZE(A_FloatPoint, 16);
LV_ABI_SIZE(A_FloatPoint3, 24);
LV_ABI_SIZE(A_FloatRect, 32);
// 128 bytes is 16 times 8, the size of a 4 by 4 table of 8-byte values.
LV_ABI_SIZE(A_Matrix4, 128);
LV_ABI_SIZE(PF_SpecVersion, 4);
// Two 2-byte halves, with minor in the second at byte 2.
LV_ABI_AT(PF_SpecVersion, minor, 2);
LV_ABI_SIZE(PF_RationalScale, 8);
// PF_RationalScale has the same 8-byte shape as A_Ratio, with den at 4.
LV_ABI_AT(PF_RationalScale, den, 4);
LV_ABI_SIZE(PF_Point, 8);
LV_ABI_SIZE(PF_FixedPoint, 8);
LV_ABI_SIZE(PF_Rect, 16);
// The first field occupies bytes 0 to 3, and top, right and bottom follow at 4, 8 and 12.
LV_ABI_AT(PF_Rect, top, 4);
LV_ABI_AT(PF_Rect, right, 8);
LV_ABI_AT(PF_Rect, bottom, 12);
LV_ABI_SIZE(PF_Pixel, 4);
// Red at byte 1 and blue at byte 3 leave bytes 0 and 2 for the other two channels of the 4-byte
// pixel.
LV_ABI_AT(PF_Pixel, red, 1);
LV_ABI_AT(PF_Pixel, blue, 3);
LV_ABI_SIZE(PF_Pixel16, 8);
// The 16-bit and float pixels keep the same order with 2 and 4 bytes per channel: red at 2 and 4,
// blue at 6 and 12.
LV_ABI_AT(PF_Pixel16, red, 2);
LV_ABI_AT(PF_Pixel16, blue, 6);
LV_ABI_SIZE(PF_PixelFloat, 16);
LV_ABI_AT(PF_PixelFloat, red, 4);
LV_ABI_AT(PF_PixelFloat, blue, 12);
// 72 bytes is nine 8-byte values, a 3 by 3 table.
LV_ABI_SIZE(PF_FloatMatrix, 72);
LV_ABI_SIZE(AEGP_ColorVal, 32);
// redF at 8 and blueF at 24 put the components 8 bytes apart, with one component ahead of red at
// 0.
LV_ABI_AT(AEGP_ColorVal, redF, 8);
LV_ABI_AT(AEGP_ColorVal, blueF, 24);

// ---------------------------------------------------------------------------
// Input record
LV_ABI_SIZE(PF_InData, 408);
// inter fills bytes 0 to 175, exactly the 176 bytes of PF_InteractCallbacks, so utils follows with
// no gap.
LV_ABI_AT(PF_InData, inter, 0);
LV_ABI_AT(PF_InData, utils, 176);
// effect_ref at 184 takes 8 bytes, ending where quality starts.
LV_ABI_AT(PF_InData, effect_ref, 184);
// quality through what_fpu are 4-byte fields from 192 to 223.
LV_ABI_AT(PF_InData, quality, 192);
LV_ABI_AT(PF_InData, version, 196);
LV_ABI_AT(PF_InData, serial_num, 200);
LV_ABI_AT(PF_InData, appl_id, 204);
LV_ABI_AT(PF_InData, num_params, 208);
LV_ABI_AT(PF_InData, reserved, 212);
LV_ABI_AT(PF_InData, what_cpu, 216);
LV_ABI_AT(PF_InData, what_fpu, 220);
// The five time fields are 4 bytes each, from 224 to 243.
LV_ABI_AT(PF_InData, current_time, 224);
LV_ABI_AT(PF_InData, time_step, 228);
LV_ABI_AT(PF_InData, total_time, 232);
LV_ABI_AT(PF_InData, local_time_step, 236);
LV_ABI_AT(PF_InData, time_scale, 240);
LV_ABI_AT(PF_InData, field, 244);
LV_ABI_AT(PF_InData, shutter_angle, 248);
LV_ABI_AT(PF_InData, width, 252);
LV_ABI_AT(PF_InData, height, 256);
// extent_hint spans 16 bytes, the size of PF_Rect, up to output_origin_x at 276.
LV_ABI_AT(PF_InData, extent_hint, 260);
LV_ABI_AT(PF_InData, output_origin_x, 276);
LV_ABI_AT(PF_InData, output_origin_y, 280);
// downsample_x and downsample_y are 8 bytes each, the size of PF_RationalScale.
LV_ABI_AT(PF_InData, downsample_x, 284);
LV_ABI_AT(PF_InData, downsample_y, 292);
// pixel_aspect_ratio takes 8 bytes, the size of A_Ratio, up to in_flags at 308.
LV_ABI_AT(PF_InData, pixel_aspect_ratio, 300);
LV_ABI_AT(PF_InData, in_flags, 308);
// global_data starts at 312, a multiple of 8, right after the 4-byte in_flags; sequence_data and
// frame_data follow at 8-byte steps.
LV_ABI_AT(PF_InData, global_data, 312);
LV_ABI_AT(PF_InData, sequence_data, 320);
LV_ABI_AT(PF_InData, frame_data, 328);
LV_ABI_AT(PF_InData, start_sampL, 336);
LV_ABI_AT(PF_InData, dur_sampL, 340);
// total_sampL at 344 is followed by four bytes that nothing checks, so src_snd starts at 352, a
// multiple of 8.
LV_ABI_AT(PF_InData, total_sampL, 344);
LV_ABI_AT(PF_InData, src_snd, 352);
// src_snd fills 352 to 383, the 32 bytes of PF_SoundWorld, so pica_basicP lands at 384.
LV_ABI_AT(PF_InData, pica_basicP, 384);
LV_ABI_AT(PF_InData, pre_effect_source_origin_x, 392);
LV_ABI_AT(PF_InData, pre_effect_source_origin_y, 396);
// This is the last field checked; the record is 408 bytes, the same total as PF_OutData.
LV_ABI_AT(PF_InData, shutter_phase, 400);

// Output record
LV_ABI_SIZE(PF_OutData, 408);
LV_ABI_AT(PF_OutData, my_version, 0);
// name starts at 4, and nothing else is checked before global_data at 40.
LV_ABI_AT(PF_OutData, name, 4);
LV_ABI_AT(PF_OutData, global_data, 40);
LV_ABI_AT(PF_OutData, num_params, 48);
LV_ABI_AT(PF_OutData, sequence_data, 56);
LV_ABI_AT(PF_OutData, flat_sdata_size, 64);
LV_ABI_AT(PF_OutData, frame_data, 72);
// width and height are 4-byte fields at 80 and 84; origin takes 8 bytes from 88, and out_flags
// follows at 96.
LV_ABI_AT(PF_OutData, width, 80);
LV_ABI_AT(PF_OutData, height, 84);
LV_ABI_AT(PF_OutData, origin, 88);
LV_ABI_AT(PF_OutData, out_flags, 96);
// 256 bytes separate return_msg from start_sampL at 356, one more than PF_MAX_EFFECT_MSG_LEN of
// 255.
LV_ABI_AT(PF_OutData, return_msg, 100);
LV_ABI_AT(PF_OutData, start_sampL, 356);
LV_ABI_AT(PF_OutData, dur_sampL, 360);
// dest_snd fills 368 to 399, the 32 bytes of PF_SoundWorld; four unchecked bytes lie between
// dur_sampL at 360 and it.
LV_ABI_AT(PF_OutData, dest_snd, 368);
// out_flags2 is a second flag word, apart from out_flags at 96.
LV_ABI_AT(PF_OutData, out_flags2, 400);

// Sound world
LV_ABI_SIZE(PF_SoundFormatInfo, 16);
// Eight bytes precede num_channels; num_channels and format are 2 bytes each, at 8 and 10.
LV_ABI_AT(PF_SoundFormatInfo, num_channels, 8);
LV_ABI_AT(PF_SoundFormatInfo, format, 10);
LV_ABI_AT(PF_SoundFormatInfo, sample_size, 12);
LV_ABI_SIZE(PF_SoundWorld, 32);
// The first 16 bytes match PF_SoundFormatInfo's size, then num_samples at 16 and the 8-byte dataP
// at 24 end the 32 bytes.
LV_ABI_AT(PF_SoundWorld, num_samples, 16);
LV_ABI_AT(PF_SoundWorld, dataP, 24);

// Interaction callbacks
LV_ABI_SIZE(PF_InteractCallbacks, 176);
// Each callback is one 8-byte pointer, so the first nine sit at 0, 8 and so on up to 64.
LV_ABI_AT(PF_InteractCallbacks, checkout_param, 0);
LV_ABI_AT(PF_InteractCallbacks, checkin_param, 8);
LV_ABI_AT(PF_InteractCallbacks, add_param, 16);
LV_ABI_AT(PF_InteractCallbacks, abort, 24);
LV_ABI_AT(PF_InteractCallbacks, progress, 32);
LV_ABI_AT(PF_InteractCallbacks, register_ui, 40);
LV_ABI_AT(PF_InteractCallbacks, checkout_layer_audio, 48);
LV_ABI_AT(PF_InteractCallbacks, checkin_layer_audio, 56);
LV_ABI_AT(PF_InteractCallbacks, get_audio_data, 64);
// reserved_str covers 72 to 95, and reserved takes the remaining 80 bytes, 96 to 175.
LV_ABI_AT(PF_InteractCallbacks, reserved_str, 72);
LV_ABI_AT(PF_InteractCallbacks, reserved, 96);

// Utility callbacks
LV_ABI_SIZE(PF_ANSICallbacks, 160);
// ansi_procs is the last slot: 152 bytes, nineteen pointers' worth, precede it, and the record
// ends 8 bytes later at 160.
LV_ABI_AT(PF_ANSICallbacks, ansi_procs, 152);
LV_ABI_SIZE(PF_ColorCallbacks, 64);
// PF_ColorCallbacks is eight 8-byte slots, with HLStoRGB second and Saturation last at 56.
LV_ABI_AT(PF_ColorCallbacks, HLStoRGB, 8);
LV_ABI_AT(PF_ColorCallbacks, Saturation, 56);
LV_ABI_SIZE(PF_UtilCallbacks, 552);
// begin_sampling through end_sampling are the first five single-pointer slots, 0 to 32.
LV_ABI_AT(PF_UtilCallbacks, begin_sampling, 0);
LV_ABI_AT(PF_UtilCallbacks, subpixel_sample, 8);
LV_ABI_AT(PF_UtilCallbacks, area_sample, 16);
LV_ABI_AT(PF_UtilCallbacks, get_batch_func_is_deprecated, 24);
LV_ABI_AT(PF_UtilCallbacks, end_sampling, 32);
// Two unchecked slots sit between composite_rect at 40 and copy at 64, and five between copy and
// new_world at 112.
LV_ABI_AT(PF_UtilCallbacks, composite_rect, 40);
LV_ABI_AT(PF_UtilCallbacks, copy, 64);
LV_ABI_AT(PF_UtilCallbacks, new_world, 112);
LV_ABI_AT(PF_UtilCallbacks, dispose_world, 120);
LV_ABI_AT(PF_UtilCallbacks, transform_world, 152);
// The four handle functions are consecutive slots from 160 to 184.
LV_ABI_AT(PF_UtilCallbacks, host_new_handle, 160);
LV_ABI_AT(PF_UtilCallbacks, host_lock_handle, 168);
LV_ABI_AT(PF_UtilCallbacks, host_unlock_handle, 176);
LV_ABI_AT(PF_UtilCallbacks, host_dispose_handle, 184);
LV_ABI_AT(PF_UtilCallbacks, get_callback_addr, 192);
LV_ABI_AT(PF_UtilCallbacks, app, 200);
// ansi at 208 plus PF_ANSICallbacks' 160 bytes gives 368, where colorCB starts. colorCB's 64 bytes
// then end at 432, where get_platform_data starts, so both records are held inline rather than by
// pointer.
LV_ABI_AT(PF_UtilCallbacks, ansi, 208);
LV_ABI_AT(PF_UtilCallbacks, colorCB, 368);
LV_ABI_AT(PF_UtilCallbacks, get_platform_data, 432);
LV_ABI_AT(PF_UtilCallbacks, host_get_handle_size, 440);
LV_ABI_AT(PF_UtilCallbacks, iterate_origin_non_clip_src, 448);
LV_ABI_AT(PF_UtilCallbacks, iterate_generic, 456);
// From get_platform_data at 432, each checked member is 8 bytes further on, up to get_pixel_data16
// at 536.
LV_ABI_AT(PF_UtilCallbacks, host_resize_handle, 464);
LV_ABI_AT(PF_UtilCallbacks, subpixel_sample16, 472);
LV_ABI_AT(PF_UtilCallbacks, area_sample16, 480);
LV_ABI_AT(PF_UtilCallbacks, fill16, 488);
LV_ABI_AT(PF_UtilCallbacks, premultiply_color16, 496);
LV_ABI_AT(PF_UtilCallbacks, iterate16, 504);
LV_ABI_AT(PF_UtilCallbacks, iterate_origin16, 512);
LV_ABI_AT(PF_UtilCallbacks, iterate_origin_non_clip_src16, 520);
LV_ABI_AT(PF_UtilCallbacks, get_pixel_data8, 528);
LV_ABI_AT(PF_UtilCallbacks, get_pixel_data16, 536);
// reserved is the last 8 bytes of the 552.
LV_ABI_AT(PF_UtilCallbacks, reserved, 544);

// Sampling
LV_ABI_SIZE(PF_CompositeMode, 12);
// Four bytes precede rand_seed; opacity and rgb_only are one byte each at 8 and 9, and opacitySu
// takes 2 bytes at 10.
LV_ABI_AT(PF_CompositeMode, rand_seed, 4);
LV_ABI_AT(PF_CompositeMode, opacity, 8);
LV_ABI_AT(PF_CompositeMode, rgb_only, 9);
LV_ABI_AT(PF_CompositeMode, opacitySu, 10);
LV_ABI_SIZE(PF_SampPB, 104);
LV_ABI_AT(PF_SampPB, x_radius, 0);
LV_ABI_AT(PF_SampPB, y_radius, 4);
LV_ABI_AT(PF_SampPB, area, 8);
// src at 16 is 8 bytes after area at 8; samp_behave, allow_asynch and motion_blur are 4-byte
// fields at 24, 28 and 32.
LV_ABI_AT(PF_SampPB, src, 16);
LV_ABI_AT(PF_SampPB, samp_behave, 24);
LV_ABI_AT(PF_SampPB, allow_asynch, 28);
LV_ABI_AT(PF_SampPB, motion_blur, 32);
// comp_mode takes PF_CompositeMode's 12 bytes, 36 to 47, so mask0 starts at 48 on an 8-byte
// boundary.
LV_ABI_AT(PF_SampPB, comp_mode, 36);
LV_ABI_AT(PF_SampPB, mask0, 48);
LV_ABI_AT(PF_SampPB, fcm_table, 56);
LV_ABI_AT(PF_SampPB, fcd_table, 64);
// reserved fills 72 to 103, the last 32 bytes of the 104.
LV_ABI_AT(PF_SampPB, reserved, 72);

// Image buffers
LV_ABI_SIZE(PF_EffectWorld, 120);
// Two 8-byte reserved fields come first, then world_flags, then data at 24.
LV_ABI_AT(PF_EffectWorld, reserved0, 0);
LV_ABI_AT(PF_EffectWorld, reserved1, 8);
LV_ABI_AT(PF_EffectWorld, world_flags, 16);
LV_ABI_AT(PF_EffectWorld, data, 24);
LV_ABI_AT(PF_EffectWorld, rowbytes, 32);
LV_ABI_AT(PF_EffectWorld, width, 36);
LV_ABI_AT(PF_EffectWorld, height, 40);
// extent_hint covers 44 to 59, the size of PF_Rect, leaving 60 to 63 unchecked before platform_ref
// at 64.
LV_ABI_AT(PF_EffectWorld, extent_hint, 44);
LV_ABI_AT(PF_EffectWorld, platform_ref, 64);
LV_ABI_AT(PF_EffectWorld, reserved_long1, 72);
LV_ABI_AT(PF_EffectWorld, reserved_long4, 80);
// pix_aspect_ratio takes 8 bytes, the size of A_Ratio.
LV_ABI_AT(PF_EffectWorld, pix_aspect_ratio, 88);
LV_ABI_AT(PF_EffectWorld, reserved_long2, 96);
LV_ABI_AT(PF_EffectWorld, origin_x, 104);
LV_ABI_AT(PF_EffectWorld, origin_y, 108);
LV_ABI_AT(PF_EffectWorld, reserved_long3, 112);
// dephault occupies the last 4 bytes, 116 to 119.
LV_ABI_AT(PF_EffectWorld, dephault, 116);

// Basic suite
LV_ABI_SIZE(SPBasicSuite, 56);
// Seven 8-byte slots make the 56 bytes, with AcquireSuite first and Undefined at 48.
LV_ABI_SLOT(SPBasicSuite, AcquireSuite, 0);
LV_ABI_SLOT(SPBasicSuite, ReleaseSuite, 1);
LV_ABI_SLOT(SPBasicSuite, IsEqual, 2);
LV_ABI_SLOT(SPBasicSuite, AllocateBlock, 3);
LV_ABI_SLOT(SPBasicSuite, FreeBlock, 4);
LV_ABI_SLOT(SPBasicSuite, ReallocateBlock, 5);
LV_ABI_SLOT(SPBasicSuite, Undefined, 6);

// ---------------------------------------------------------------------------
// Parameters
LV_ABI_SIZE(PF_ParamDef, 176);
// uu.id and uu.change_flags share offset 0: they overlay each other, so writing one replaces the
// other.
LV_ABI_AT(PF_ParamDef, uu.id, 0);
LV_ABI_AT(PF_ParamDef, uu.change_flags, 0);
LV_ABI_AT(PF_ParamDef, ui_flags, 4);
LV_ABI_AT(PF_ParamDef, ui_width, 8);
LV_ABI_AT(PF_ParamDef, ui_height, 10);
LV_ABI_AT(PF_ParamDef, param_type, 12);
// name fills 16 to 47, 32 bytes, one more than PF_MAX_EFFECT_PARAM_NAME_LEN.
LV_ABI_AT(PF_ParamDef, name, 16);
LV_ABI_AT(PF_ParamDef, flags, 48);
LV_ABI_AT(PF_ParamDef, unused, 52);
// u at 56 plus PF_ParamDefUnion's 120 bytes ends the record at 176.
LV_ABI_AT(PF_ParamDef, u, 56);
LV_ABI_SIZE(PF_ParamDefUnion, 120);
// With this alignment u stays at 56; if it grew to 16, u would move to 64 and the record to 192.
static_assert(alignof(PF_ParamDefUnion) == 8, "alignment of PF_ParamDefUnion");
LV_ABI_SIZE(PF_SliderDef, 88);
// A 4-byte first field is followed by two 32-byte fields, value_str at 4 and value_desc at 36,
// then five 4-byte fields from 68 to 84.
LV_ABI_AT(PF_SliderDef, value_str, 4);
LV_ABI_AT(PF_SliderDef, value_desc, 36);
LV_ABI_AT(PF_SliderDef, valid_min, 68);
LV_ABI_AT(PF_SliderDef, valid_max, 72);
LV_ABI_AT(PF_SliderDef, slider_min, 76);
LV_ABI_AT(PF_SliderDef, slider_max, 80);
LV_ABI_AT(PF_SliderDef, dephault, 84);
// The fixed slider keeps the same layout up to dephault at 84, then adds 2-byte precision and
// display_flags, 4 bytes more than PF_SliderDef.
LV_ABI_SIZE(PF_FixedSliderDef, 92);
LV_ABI_AT(PF_FixedSliderDef, value_str, 4);
LV_ABI_AT(PF_FixedSliderDef, value_desc, 36);
LV_ABI_AT(PF_FixedSliderDef, valid_min, 68);
LV_ABI_AT(PF_FixedSliderDef, dephault, 84);
LV_ABI_AT(PF_FixedSliderDef, precision, 88);
LV_ABI_AT(PF_FixedSliderDef, display_flags, 90);
LV_ABI_SIZE(PF_FloatSliderDef, 88);
// phase at 8 leaves 8 bytes for the first field; value_desc fills 16 to 47, and the limits from 48
// are 4 bytes each.
LV_ABI_AT(PF_FloatSliderDef, phase, 8);
LV_ABI_AT(PF_FloatSliderDef, value_desc, 16);
LV_ABI_AT(PF_FloatSliderDef, valid_min, 48);
LV_ABI_AT(PF_FloatSliderDef, valid_max, 52);
LV_ABI_AT(PF_FloatSliderDef, slider_min, 56);
LV_ABI_AT(PF_FloatSliderDef, slider_max, 60);
LV_ABI_AT(PF_FloatSliderDef, dephault, 64);
// precision and display_flags are 2 bytes each at 68 and 70; fs_flags at 72 has the 4-byte size of
// PF_FSliderFlags.
LV_ABI_AT(PF_FloatSliderDef, precision, 68);
LV_ABI_AT(PF_FloatSliderDef, display_flags, 70);
LV_ABI_AT(PF_FloatSliderDef, fs_flags, 72);
LV_ABI_AT(PF_FloatSliderDef, curve_tolerance, 76);
// useExponent at 80 and exponent at 84 end the 88 bytes.
LV_ABI_AT(PF_FloatSliderDef, useExponent, 80);
LV_ABI_AT(PF_FloatSliderDef, exponent, 84);
// Four 4-byte fields: the value, dephault, valid_min and valid_max.
LV_ABI_SIZE(PF_AngleDef, 16);
LV_ABI_AT(PF_AngleDef, dephault, 4);
LV_ABI_AT(PF_AngleDef, valid_min, 8);
LV_ABI_AT(PF_AngleDef, valid_max, 12);
LV_ABI_SIZE(PF_CheckBoxDef, 16);
LV_ABI_SIZE(decltype(PF_CheckBoxDef::dephault), 1);
LV_ABI_AT(PF_CheckBoxDef, dephault, 4);
LV_ABI_AT(PF_CheckBoxDef, reserved, 5);
LV_ABI_AT(PF_CheckBoxDef, reserved1, 6);
LV_ABI_AT(PF_CheckBoxDef, u.nameptr, 8);
LV_ABI_SIZE(PF_ColorDef, 8);
LV_ABI_AT(PF_ColorDef, dephault, 4);
LV_ABI_SIZE(PF_PointDef, 20);
LV_ABI_AT(PF_PointDef, y_value, 4);
// reserved spans 8 to 10 and restrict_bounds takes byte 11, so both defaults stay 4-aligned at 12
// and 16.
LV_ABI_AT(PF_PointDef, reserved, 8);
LV_ABI_AT(PF_PointDef, restrict_bounds, 11);
LV_ABI_AT(PF_PointDef, x_dephault, 12);
LV_ABI_AT(PF_PointDef, y_dephault, 16);
LV_ABI_SIZE(PF_Point3DDef, 64);
// z_value at 16 means the x and y values are 8 bytes each; the three defaults follow at 24, 32 and
// 40, and reserved fills 48 to 63.
LV_ABI_AT(PF_Point3DDef, z_value, 16);
LV_ABI_AT(PF_Point3DDef, x_dephault, 24);
LV_ABI_AT(PF_Point3DDef, z_dephault, 40);
LV_ABI_AT(PF_Point3DDef, reserved, 48);
LV_ABI_SIZE(PF_PopupDef, 16);
// num_choices and dephault are 2 bytes each, at 4 and 6, so namesptr starts at 8.
LV_ABI_AT(PF_PopupDef, num_choices, 4);
LV_ABI_AT(PF_PopupDef, dephault, 6);
LV_ABI_AT(PF_PopupDef, u.namesptr, 8);
// Twelve bytes is not a multiple of 8, so no member of this record is aligned to 8.
LV_ABI_SIZE(PF_PathDef, 12);
LV_ABI_AT(PF_PathDef, reserved0, 4);
LV_ABI_AT(PF_PathDef, dephault, 8);
// namesptr sits at 8, the same place as in PF_PopupDef.
LV_ABI_SIZE(PF_ButtonDef, 16);
LV_ABI_AT(PF_ButtonDef, u.namesptr, 8);
LV_ABI_SIZE(PF_ArbitraryDef, 32);
// The first field takes 2 bytes and pad fills 2 to 7, so dephault starts on an 8-byte boundary.
LV_ABI_AT(PF_ArbitraryDef, pad, 2);
LV_ABI_AT(PF_ArbitraryDef, dephault, 8);
LV_ABI_AT(PF_ArbitraryDef, value, 16);
// refconPV at 24 ends the 32 bytes.
LV_ABI_AT(PF_ArbitraryDef, refconPV, 24);

// Arbitrary-data requests; offsets from the start of the record.
LV_ABI_SIZE(PF_ArbParamsExtra, 48);
// Four bytes precede id; id is 2 bytes, padding fills 6 to 7, and the union u spans the remaining
// 40 bytes from 8.
LV_ABI_AT(PF_ArbParamsExtra, id, 4);
LV_ABI_AT(PF_ArbParamsExtra, padding, 6);
LV_ABI_AT(PF_ArbParamsExtra, u, 8);
// Every request's first checked member sits at 16, so each variant of u starts with 8 bytes not
// named here.
LV_ABI_AT(PF_ArbParamsExtra, u.new_func_params.arbPH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.dispose_func_params.arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.copy_func_params.src_arbH, 16);
// The copy request holds the source handle at 16 and the destination pointer at 24.
LV_ABI_AT(PF_ArbParamsExtra, u.copy_func_params.dst_arbPH, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.flat_size_func_params.arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.flat_size_func_params.flat_data_sizePLu, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.flatten_func_params.arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.flatten_func_params.buf_sizeLu, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.flatten_func_params.flat_dataPV, 32);
LV_ABI_AT(PF_ArbParamsExtra, u.unflatten_func_params.buf_sizeLu, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.unflatten_func_params.flat_dataPV, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.unflatten_func_params.arbPH, 32);
LV_ABI_AT(PF_ArbParamsExtra, u.interp_func_params.left_arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.interp_func_params.right_arbH, 24);
// tF lies 8 bytes after right_arbH and 8 bytes before interpPH.
LV_ABI_AT(PF_ArbParamsExtra, u.interp_func_params.tF, 32);
LV_ABI_AT(PF_ArbParamsExtra, u.interp_func_params.interpPH, 40);
LV_ABI_AT(PF_ArbParamsExtra, u.compare_func_params.a_arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.compare_func_params.b_arbH, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.compare_func_params.compareP, 32);
LV_ABI_AT(PF_ArbParamsExtra, u.print_size_func_params.arbH, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.print_size_func_params.print_sizePLu, 24);
// The print request puts print_flags first, so its handle moves to 24 instead of 16.
LV_ABI_AT(PF_ArbParamsExtra, u.print_func_params.print_flags, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.print_func_params.arbH, 24);
LV_ABI_AT(PF_ArbParamsExtra, u.print_func_params.print_sizeLu, 32);
LV_ABI_AT(PF_ArbParamsExtra, u.print_func_params.print_bufferPC, 40);
LV_ABI_AT(PF_ArbParamsExtra, u.scan_func_params.bufPC, 16);
LV_ABI_AT(PF_ArbParamsExtra, u.scan_func_params.bytes_to_scanLu, 24);
// The scan request ends with arbPH at 32, leaving 8 of u's 40 bytes after it.
LV_ABI_AT(PF_ArbParamsExtra, u.scan_func_params.arbPH, 32);

// ---------------------------------------------------------------------------
// Custom user interface and events
LV_ABI_SIZE(PF_CustomUIInfo, 44);
// An alignment of 4 means no member needs 8; the 44 bytes are eleven 4-byte fields.
static_assert(alignof(PF_CustomUIInfo) == 4, "alignment of PF_CustomUIInfo");
LV_ABI_AT(PF_CustomUIInfo, reserved, 0);
LV_ABI_AT(PF_CustomUIInfo, events, 4);
LV_ABI_AT(PF_CustomUIInfo, comp_ui_width, 8);
LV_ABI_AT(PF_CustomUIInfo, comp_ui_height, 12);
// Each view has a width, a height and an alignment: comp at 8 to 16, layer at 20 to 28, preview at
// 32 to 40.
LV_ABI_AT(PF_CustomUIInfo, comp_ui_alignment, 16);
LV_ABI_AT(PF_CustomUIInfo, layer_ui_width, 20);
LV_ABI_AT(PF_CustomUIInfo, layer_ui_height, 24);
LV_ABI_AT(PF_CustomUIInfo, layer_ui_alignment, 28);
LV_ABI_AT(PF_CustomUIInfo, preview_ui_width, 32);
LV_ABI_AT(PF_CustomUIInfo, preview_ui_height, 36);
LV_ABI_AT(PF_CustomUIInfo, preview_ui_alignment, 40);

LV_ABI_SIZE(PF_Context, 72);
// A 4-byte field precedes w_type; plugin_state spans 16 to 47, and three 8-byte reserved members
// then end the 72 bytes.
LV_ABI_AT(PF_Context, w_type, 4);
LV_ABI_AT(PF_Context, reserved_flt, 8);
LV_ABI_AT(PF_Context, plugin_state, 16);
LV_ABI_AT(PF_Context, reserved_drawref, 48);
LV_ABI_AT(PF_Context, reserved_paneP, 56);
LV_ABI_AT(PF_Context, reserved_job_manageP, 64);
LV_ABI_SIZE(PF_DoClickEventInfo, 64);
// screen_point at 4 takes 8 bytes, the size of PF_Point, up to num_clicks at 12.
LV_ABI_AT(PF_DoClickEventInfo, screen_point, 4);
LV_ABI_AT(PF_DoClickEventInfo, num_clicks, 12);
LV_ABI_AT(PF_DoClickEventInfo, modifiers, 16);
// continue_refcon spans 24 to 55, then send_drag and last_time are single bytes at 56 and 57.
LV_ABI_AT(PF_DoClickEventInfo, continue_refcon, 24);
LV_ABI_AT(PF_DoClickEventInfo, send_drag, 56);
LV_ABI_AT(PF_DoClickEventInfo, last_time, 57);
LV_ABI_SIZE(PF_DrawEventInfo, 20);
// The first 16 bytes, a PF_Rect's size, come before depth.
LV_ABI_AT(PF_DrawEventInfo, depth, 16);
LV_ABI_SIZE(PF_AdjustCursorEventInfo, 16);
// An 8-byte field precedes modifiers at 8 and set_cursor at 12.
LV_ABI_AT(PF_AdjustCursorEventInfo, modifiers, 8);
LV_ABI_AT(PF_AdjustCursorEventInfo, set_cursor, 12);
LV_ABI_SIZE(PF_KeyDownEvent, 20);
LV_ABI_AT(PF_KeyDownEvent, screen_point, 4);
// screen_point at 4, keycode at 12 and modifiers at 16 end the 20 bytes.
LV_ABI_AT(PF_KeyDownEvent, keycode, 12);
LV_ABI_AT(PF_KeyDownEvent, modifiers, 16);
// 64 bytes, equal to PF_DoClickEventInfo, the largest of the event records checked here.
LV_ABI_SIZE(PF_EventUnion, 64);
LV_ABI_SIZE(PF_EffectWindowInfo, 44);
// area sits at 4, then current_frame and param_title_frame take 16 bytes each at 8 and 24, and
// horiz_offset sits at 40.
LV_ABI_AT(PF_EffectWindowInfo, area, 4);
LV_ABI_AT(PF_EffectWindowInfo, current_frame, 8);
LV_ABI_AT(PF_EffectWindowInfo, param_title_frame, 24);
LV_ABI_AT(PF_EffectWindowInfo, horiz_offset, 40);
// Nine 8-byte slots, matching the nine cbs members checked below.
LV_ABI_SIZE(PF_EventCallbacks, 72);
LV_ABI_SIZE(PF_EventExtra, 208);
// contextH at 0 and e_type at 8 come before the event union at 16.
LV_ABI_AT(PF_EventExtra, contextH, 0);
LV_ABI_AT(PF_EventExtra, e_type, 8);
LV_ABI_AT(PF_EventExtra, u, 16);
// Nested offsets add u's 16 to those of PF_DoClickEventInfo: 4 gives 20, 16 gives 32, 56 gives 72
// and 57 gives 73.
LV_ABI_AT(PF_EventExtra, u.do_click.screen_point, 20);
LV_ABI_AT(PF_EventExtra, u.do_click.modifiers, 32);
LV_ABI_AT(PF_EventExtra, u.do_click.send_drag, 72);
LV_ABI_AT(PF_EventExtra, u.do_click.last_time, 73);
// draw, key_down and adjust_cursor all begin at 16, the start of the union.
LV_ABI_AT(PF_EventExtra, u.draw.update_rect, 16);
LV_ABI_AT(PF_EventExtra, u.key_down, 16);
LV_ABI_AT(PF_EventExtra, u.adjust_cursor, 16);
// effect_win follows u's 64 bytes at 80; its members sit at 80 plus their PF_EffectWindowInfo
// offsets 4, 8, 24 and 40.
LV_ABI_AT(PF_EventExtra, effect_win, 80);
LV_ABI_AT(PF_EventExtra, effect_win.index, 80);
LV_ABI_AT(PF_EventExtra, effect_win.area, 84);
LV_ABI_AT(PF_EventExtra, effect_win.current_frame, 88);
LV_ABI_AT(PF_EventExtra, effect_win.param_title_frame, 104);
LV_ABI_AT(PF_EventExtra, effect_win.horiz_offset, 120);
// effect_win ends at 124, and cbs starts at 128, so its 8-byte members line up.
LV_ABI_AT(PF_EventExtra, cbs, 128);
LV_ABI_AT(PF_EventExtra, cbs.refcon, 128);
LV_ABI_AT(PF_EventExtra, cbs.layer_to_comp, 136);
LV_ABI_AT(PF_EventExtra, cbs.comp_to_layer, 144);
LV_ABI_AT(PF_EventExtra, cbs.get_comp2layer_xform, 152);
LV_ABI_AT(PF_EventExtra, cbs.get_layer2comp_xform, 160);
LV_ABI_AT(PF_EventExtra, cbs.source_to_frame, 168);
LV_ABI_AT(PF_EventExtra, cbs.frame_to_source, 176);
LV_ABI_AT(PF_EventExtra, cbs.info_draw_color, 184);
LV_ABI_AT(PF_EventExtra, cbs.info_draw_text, 192);
// cbs ends at 200 after 72 bytes; the two 4-byte event flag words close the 208.
LV_ABI_AT(PF_EventExtra, evt_in_flags, 200);
LV_ABI_AT(PF_EventExtra, evt_out_flags, 204);

// ---------------------------------------------------------------------------
// Smart render
LV_ABI_SIZE(PF_RenderRequest, 44);
// The first 16 bytes precede field; preserve_rgb_of_zero_alpha and unused are single bytes at 24
// and 25, and reserved fills 28 to 43.
LV_ABI_AT(PF_RenderRequest, field, 16);
LV_ABI_AT(PF_RenderRequest, channel_mask, 20);
LV_ABI_AT(PF_RenderRequest, preserve_rgb_of_zero_alpha, 24);
LV_ABI_AT(PF_RenderRequest, unused, 25);
LV_ABI_AT(PF_RenderRequest, reserved, 28);
LV_ABI_SIZE(PF_CheckoutResult, 76);
// par at 32 takes 8 bytes; solid and reservedB are single bytes at 40 and 41.
LV_ABI_AT(PF_CheckoutResult, max_result_rect, 16);
LV_ABI_AT(PF_CheckoutResult, par, 32);
LV_ABI_AT(PF_CheckoutResult, solid, 40);
LV_ABI_AT(PF_CheckoutResult, reservedB, 41);
LV_ABI_AT(PF_CheckoutResult, ref_width, 44);
LV_ABI_AT(PF_CheckoutResult, ref_height, 48);
// reserved spans 52 to 75; since 76 is not a multiple of 8, nothing in this record is 8-aligned.
LV_ABI_AT(PF_CheckoutResult, reserved, 52);
LV_ABI_SIZE(PF_PreRenderInput, 64);
// bitdepth at 44 follows 44 bytes not named here; gpu_data at 48 takes 8 bytes, then come two
// 4-byte fields.
LV_ABI_AT(PF_PreRenderInput, bitdepth, 44);
LV_ABI_AT(PF_PreRenderInput, gpu_data, 48);
LV_ABI_AT(PF_PreRenderInput, what_gpu, 56);
LV_ABI_AT(PF_PreRenderInput, device_index, 60);
LV_ABI_SIZE(PF_PreRenderOutput, 56);
LV_ABI_AT(PF_PreRenderOutput, max_result_rect, 16);
LV_ABI_AT(PF_PreRenderOutput, solid, 32);
LV_ABI_AT(PF_PreRenderOutput, reserved, 33);
// flags is 2 bytes at 34, and bytes 36 to 39 lie unchecked before pre_render_data at 40.
LV_ABI_AT(PF_PreRenderOutput, flags, 34);
LV_ABI_AT(PF_PreRenderOutput, pre_render_data, 40);
LV_ABI_AT(PF_PreRenderOutput, delete_pre_render_data_func, 48);
LV_ABI_SIZE(PF_PreRenderCallbacks, 16);
LV_ABI_AT(PF_PreRenderCallbacks, checkout_layer, 0);
LV_ABI_AT(PF_PreRenderCallbacks, GuidMixInPtr, 8);
LV_ABI_SIZE(PF_PreRenderExtra, 24);
// Three 8-byte members, input, output and cb, at 0, 8 and 16.
LV_ABI_AT(PF_PreRenderExtra, input, 0);
LV_ABI_AT(PF_PreRenderExtra, output, 8);
LV_ABI_AT(PF_PreRenderExtra, cb, 16);
LV_ABI_SIZE(PF_SmartRenderInput, 72);
LV_ABI_AT(PF_SmartRenderInput, bitdepth, 44);
// Up to bitdepth at 44 this matches PF_PreRenderInput. Here, though, pre_render_data takes 48,
// which moves gpu_data to 56 and the last two fields to 64 and 68, so one input record cannot
// stand in for the other.
LV_ABI_AT(PF_SmartRenderInput, pre_render_data, 48);
LV_ABI_AT(PF_SmartRenderInput, gpu_data, 56);
LV_ABI_AT(PF_SmartRenderInput, what_gpu, 64);
LV_ABI_AT(PF_SmartRenderInput, device_index, 68);
LV_ABI_SIZE(PF_SmartRenderCallbacks, 24);
// Three 8-byte slots: pixel checkout, pixel checkin and output checkout.
LV_ABI_AT(PF_SmartRenderCallbacks, checkout_layer_pixels, 0);
LV_ABI_AT(PF_SmartRenderCallbacks, checkin_layer_pixels, 8);
LV_ABI_AT(PF_SmartRenderCallbacks, checkout_output, 16);
LV_ABI_SIZE(PF_SmartRenderExtra, 16);
LV_ABI_AT(PF_SmartRenderExtra, input, 0);
// cb at 8 follows the input pointer.
LV_ABI_AT(PF_SmartRenderExtra, cb, 8);

// ---------------------------------------------------------------------------
// Stream values
LV_ABI_SIZE(AEGP_StreamVal, 32);
// AEGP_StreamVal, at 32 bytes, is as large as its biggest checked kind, AEGP_ColorVal; the 3D and
// 2D values take 24 and 16.
LV_ABI_SIZE(AEGP_ThreeDVal, 24);
LV_ABI_SIZE(AEGP_TwoDVal, 16);
LV_ABI_SIZE(AEGP_StreamValue, 40);
// val sits at 8 after an 8-byte first field, and 8 plus 32 gives 40.
LV_ABI_AT(AEGP_StreamValue, val, 8);

// ---------------------------------------------------------------------------
// Suites: the slot of every function called, and the slot count of the
// registered version.
LV_ABI_SLOTS(AEGP_UtilitySuite4, 30);
// Thirty slots; the four called are consecutive, from slot 6 at byte 48 through slot 9 at byte 72.
LV_ABI_SLOT(AEGP_UtilitySuite4, AEGP_StartUndoGroup, 6);
LV_ABI_SLOT(AEGP_UtilitySuite4, AEGP_EndUndoGroup, 7);
LV_ABI_SLOT(AEGP_UtilitySuite4, AEGP_RegisterWithAEGP, 8);
LV_ABI_SLOT(AEGP_UtilitySuite4, AEGP_GetMainHWND, 9);

// Eleven slots; the five called take slots 5 to 9.
LV_ABI_SLOTS(PFAppSuite4, 11);
LV_ABI_SLOT(PFAppSuite4, PF_IsRenderEngine, 5);
LV_ABI_SLOT(PFAppSuite4, PF_AppColorPickerDialog, 6);
LV_ABI_SLOT(PFAppSuite4, PF_GetMouse, 7);
LV_ABI_SLOT(PFAppSuite4, PF_InvalidateRect, 8);
LV_ABI_SLOT(PFAppSuite4, PF_ConvertLocalToGlobal, 9);

// All five slots are pinned, so the whole suite is covered.
LV_ABI_SLOTS(AEGP_PFInterfaceSuite1, 5);
LV_ABI_SLOT(AEGP_PFInterfaceSuite1, AEGP_GetEffectLayer, 0);
LV_ABI_SLOT(AEGP_PFInterfaceSuite1, AEGP_GetNewEffectForEffect, 1);
LV_ABI_SLOT(AEGP_PFInterfaceSuite1, AEGP_ConvertEffectToCompTime, 2);
LV_ABI_SLOT(AEGP_PFInterfaceSuite1, AEGP_GetEffectCamera, 3);
LV_ABI_SLOT(AEGP_PFInterfaceSuite1, AEGP_GetEffectCameraMatrix, 4);

// Twenty-two slots; AEGP_DisposeStream at slot 7 sits at byte 56.
LV_ABI_SLOTS(AEGP_StreamSuite2, 22);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_GetNewLayerStream, 3);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_GetEffectNumParamStreams, 4);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_GetNewEffectStreamByIndex, 5);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_DisposeStream, 7);
// AEGP_IsStreamTimevarying at 11 and the value functions at 13 to 16 are checked; the other slots
// are not.
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_IsStreamTimevarying, 11);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_GetNewStreamValue, 13);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_DisposeStreamValue, 14);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_SetStreamValue, 15);
LV_ABI_SLOT(AEGP_StreamSuite2, AEGP_GetLayerStreamValue, 16);

LV_ABI_SLOTS(AEGP_DynamicStreamSuite2, 17);
// Only AEGP_SetDynamicStreamFlag is pinned in this 17-slot suite.
LV_ABI_SLOT(AEGP_DynamicStreamSuite2, AEGP_SetDynamicStreamFlag, 5);

LV_ABI_SLOTS(AEGP_EffectSuite2, 17);
LV_ABI_SLOT(AEGP_EffectSuite2, AEGP_EffectCallGeneric, 7);
LV_ABI_SLOT(AEGP_EffectSuite2, AEGP_DisposeEffect, 8);

// AEGP_GetLayerFromLayerID at slot 45 is the last of the 46, at byte 360 of 368.
LV_ABI_SLOTS(AEGP_LayerSuite5, 46);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetCompNumLayers, 0);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetCompLayerByIndex, 1);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerSourceItem, 4);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerParentComp, 6);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerName, 7);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerFlags, 10);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_IsLayerVideoReallyOn, 12);
// In point, duration and offset take slots 15, 16 and 18.
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerInPoint, 15);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerDuration, 16);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerOffset, 18);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerObjectType, 28);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_IsLayer3D, 29);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerID, 37);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerToWorldXform, 38);
LV_ABI_SLOT(AEGP_LayerSuite5, AEGP_GetLayerFromLayerID, 45);

// Thirty slots, three of them pinned.
LV_ABI_SLOTS(AEGP_CompSuite5, 30);
LV_ABI_SLOT(AEGP_CompSuite5, AEGP_GetItemFromComp, 1);
LV_ABI_SLOT(AEGP_CompSuite5, AEGP_GetCompFlags, 6);
LV_ABI_SLOT(AEGP_CompSuite5, AEGP_GetCompShutterAnglePhase, 9);

// Two adjacent slots, 16 and 17, at bytes 128 and 136.
LV_ABI_SLOTS(AEGP_ItemSuite6, 26);
LV_ABI_SLOT(AEGP_ItemSuite6, AEGP_GetItemDimensions, 16);
LV_ABI_SLOT(AEGP_ItemSuite6, AEGP_GetItemPixelAspectRatio, 17);

LV_ABI_SLOTS(AEGP_CameraSuite2, 5);
LV_ABI_SLOT(AEGP_CameraSuite2, AEGP_GetCameraType, 1);

// Two slots, with AEGP_GetLightType first.
LV_ABI_SLOTS(AEGP_LightSuite2, 2);
LV_ABI_SLOT(AEGP_LightSuite2, AEGP_GetLightType, 0);

// All four slots are pinned.
LV_ABI_SLOTS(PF_PathQuerySuite1, 4);
LV_ABI_SLOT(PF_PathQuerySuite1, PF_NumPaths, 0);
LV_ABI_SLOT(PF_PathQuerySuite1, PF_PathInfo, 1);
LV_ABI_SLOT(PF_PathQuerySuite1, PF_CheckoutPath, 2);
LV_ABI_SLOT(PF_PathQuerySuite1, PF_CheckinPath, 3);

LV_ABI_SLOTS(PF_PathDataSuite1, 11);
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathIsOpen, 0);
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathNumSegments, 1);
// Slots 2 and 6 among the checked seg-length functions are not pinned.
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathPrepareSegLength, 3);
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathGetSegLength, 4);
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathEvalSegLength, 5);
LV_ABI_SLOT(PF_PathDataSuite1, PF_PathCleanupSegLength, 7);

// A single slot, 8 bytes.
LV_ABI_SLOTS(PF_PointParamSuite1, 1);
LV_ABI_SLOT(PF_PointParamSuite1, PF_GetFloatingPointValueFromPointDef, 0);

// Each sampling suite has three slots in the same order for 8-bit, 16-bit and float: nearest,
// subpixel and area.
LV_ABI_SLOTS(PF_Sampling8Suite1, 3);
LV_ABI_SLOT(PF_Sampling8Suite1, nn_sample, 0);
LV_ABI_SLOT(PF_Sampling8Suite1, subpixel_sample, 1);
LV_ABI_SLOT(PF_Sampling8Suite1, area_sample, 2);
LV_ABI_SLOTS(PF_Sampling16Suite1, 3);
LV_ABI_SLOT(PF_Sampling16Suite1, nn_sample16, 0);
LV_ABI_SLOT(PF_Sampling16Suite1, subpixel_sample16, 1);
LV_ABI_SLOT(PF_Sampling16Suite1, area_sample16, 2);
LV_ABI_SLOTS(PF_SamplingFloatSuite1, 3);
LV_ABI_SLOT(PF_SamplingFloatSuite1, nn_sample_float, 0);
LV_ABI_SLOT(PF_SamplingFloatSuite1, subpixel_sample_float, 1);
LV_ABI_SLOT(PF_SamplingFloatSuite1, area_sample_float, 2);

// The render options suite has 19 slots; the render suite below has 10 and the world suite 12.
LV_ABI_SLOTS(AEGP_RenderOptionsSuite2, 19);
LV_ABI_SLOT(AEGP_RenderOptionsSuite2, AEGP_NewFromItem, 0);
LV_ABI_SLOT(AEGP_RenderOptionsSuite2, AEGP_Dispose, 2);
LV_ABI_SLOT(AEGP_RenderOptionsSuite2, AEGP_SetTime, 3);
LV_ABI_SLOT(AEGP_RenderOptionsSuite2, AEGP_SetWorldType, 9);
LV_ABI_SLOT(AEGP_RenderOptionsSuite2, AEGP_SetDownsampleFactor, 11);
LV_ABI_SLOTS(AEGP_RenderSuite2, 10);
// The render suite's first three slots render and check out a frame, check it in, and get its
// receipt world.
LV_ABI_SLOT(AEGP_RenderSuite2, AEGP_RenderAndCheckoutFrame, 0);
LV_ABI_SLOT(AEGP_RenderSuite2, AEGP_CheckinFrame, 1);
LV_ABI_SLOT(AEGP_RenderSuite2, AEGP_GetReceiptWorld, 2);
LV_ABI_SLOTS(AEGP_WorldSuite2, 12);
// AEGP_FillOutPFEffectWorld sits at slot 7 of 12.
LV_ABI_SLOT(AEGP_WorldSuite2, AEGP_FillOutPFEffectWorld, 7);

LV_ABI_SLOTS(PF_EffectCustomUISuite1, 1);
LV_ABI_SLOT(PF_EffectCustomUISuite1, PF_GetDrawingReference, 0);
// The two-slot suite's slots are GetSupplier and GetSurface, in that order.
LV_ABI_SLOTS(DRAWBOT_DrawbotSuite1, 2);
LV_ABI_SLOT(DRAWBOT_DrawbotSuite1, GetSupplier, 0);
LV_ABI_SLOT(DRAWBOT_DrawbotSuite1, GetSurface, 1);
LV_ABI_SLOTS(DRAWBOT_SupplierSuite1, 13);
LV_ABI_SLOT(DRAWBOT_SupplierSuite1, NewPen, 0);
LV_ABI_SLOT(DRAWBOT_SupplierSuite1, NewImageFromBuffer, 5);
LV_ABI_SLOT(DRAWBOT_SupplierSuite1, NewPath, 6);
LV_ABI_SLOT(DRAWBOT_SupplierSuite1, RetainObject, 11);
// RetainObject and ReleaseObject are the last two of the 13 slots.
LV_ABI_SLOT(DRAWBOT_SupplierSuite1, ReleaseObject, 12);
LV_ABI_SLOTS(DRAWBOT_SurfaceSuite2, 17);
LV_ABI_SLOT(DRAWBOT_SurfaceSuite2, StrokePath, 4);
LV_ABI_SLOT(DRAWBOT_SurfaceSuite2, DrawImage, 10);
LV_ABI_SLOT(DRAWBOT_SurfaceSuite2, SetAntiAliasPolicy, 13);
LV_ABI_SLOTS(DRAWBOT_PathSuite1, 6);
LV_ABI_SLOT(DRAWBOT_PathSuite1, AddRect, 3);
LV_ABI_SIZE(DRAWBOT_ColorRGBA, 16);
// Four 4-byte components, with alpha last at 12.
LV_ABI_AT(DRAWBOT_ColorRGBA, alpha, 12);
LV_ABI_SIZE(DRAWBOT_PointF32, 8);
LV_ABI_SIZE(DRAWBOT_RectF32, 16);
// width sits at 8, after two 4-byte coordinates.
LV_ABI_AT(DRAWBOT_RectF32, width, 8);
LV_ABI_SIZE(DRAWBOT_Rect32, 16);
// 36 bytes is nine 4-byte values, a 3 by 3 table.
LV_ABI_SIZE(DRAWBOT_MatrixF32, 36);

// Registered versions asked for.
LV_ABI_VALUE(kAEGPUtilitySuiteVersion, 10);
// As with kAEGPUtilitySuiteVersion at 10 for the AEGP_UtilitySuite4 table, the value 6 here
// differs from the 4 in PFAppSuite4: the pinned value, not the type name, is what is asked for.
LV_ABI_VALUE(kPFAppSuiteVersion, 6);
LV_ABI_VALUE(kAEGPPFInterfaceSuiteVersion, 1);
LV_ABI_VALUE(kAEGPStreamSuiteVersion, 7);
LV_ABI_VALUE(kAEGPDynamicStreamSuiteVersion, 2);
LV_ABI_VALUE(kAEGPEffectSuiteVersion, 2);
// The layer and comp suites both ask for 11, though their tables are named LayerSuite5 and
// CompSuite5.
LV_ABI_VALUE(kAEGPLayerSuiteVersion, 11);
LV_ABI_VALUE(kAEGPCompSuiteVersion, 11);
LV_ABI_VALUE(kAEGPItemSuiteVersion, 10);
LV_ABI_VALUE(kAEGPCameraSuiteVersion, 2);
LV_ABI_VALUE(kAEGPLightSuiteVersion, 2);
LV_ABI_VALUE(kPFPathQuerySuiteVersion, 1);
LV_ABI_VALUE(kPFPathDataSuiteVersion, 1);
LV_ABI_VALUE(kPFPointParamSuiteVersion, 1);
// Only one sampling version constant is pinned, while three sampling tables are checked above.
LV_ABI_VALUE(kPFSamplingSuiteVersion, 1);
LV_ABI_VALUE(kAEGPRenderOptionsSuiteVersion, 2);
LV_ABI_VALUE(kAEGPRenderSuiteVersion, 2);
LV_ABI_VALUE(kAEGPWorldSuiteVersion, 2);
LV_ABI_VALUE(kPFEffectCustomUISuiteVersion, 1);
LV_ABI_VALUE(kDRAWBOT_DrawSuiteVersion, 1);
LV_ABI_VALUE(kDRAWBOT_SupplierSuiteVersion, 1);
// The surface suite is the only DRAWBOT suite at version 2, matching DRAWBOT_SurfaceSuite2.
LV_ABI_VALUE(kDRAWBOT_SurfaceSuiteVersion, 2);
LV_ABI_VALUE(kDRAWBOT_PathSuiteVersion, 1);

// ---------------------------------------------------------------------------
// Commands
LV_ABI_VALUE(PF_Cmd_ABOUT, 0);
// Only the listed commands are pinned; 2 lies unchecked between GLOBAL_SETUP and GLOBAL_SETDOWN.
LV_ABI_VALUE(PF_Cmd_GLOBAL_SETUP, 1);
LV_ABI_VALUE(PF_Cmd_GLOBAL_SETDOWN, 3);
LV_ABI_VALUE(PF_Cmd_PARAMS_SETUP, 4);
LV_ABI_VALUE(PF_Cmd_SEQUENCE_SETUP, 5);
LV_ABI_VALUE(PF_Cmd_SEQUENCE_RESETUP, 6);
LV_ABI_VALUE(PF_Cmd_SEQUENCE_FLATTEN, 7);
LV_ABI_VALUE(PF_Cmd_SEQUENCE_SETDOWN, 8);
LV_ABI_VALUE(PF_Cmd_DO_DIALOG, 9);
LV_ABI_VALUE(PF_Cmd_FRAME_SETUP, 10);
LV_ABI_VALUE(PF_Cmd_RENDER, 11);
LV_ABI_VALUE(PF_Cmd_FRAME_SETDOWN, 12);
LV_ABI_VALUE(PF_Cmd_USER_CHANGED_PARAM, 13);
LV_ABI_VALUE(PF_Cmd_UPDATE_PARAMS_UI, 14);
// 16 lies unchecked between EVENT and COMPLETELY_GENERAL.
LV_ABI_VALUE(PF_Cmd_EVENT, 15);
LV_ABI_VALUE(PF_Cmd_COMPLETELY_GENERAL, 17);
LV_ABI_VALUE(PF_Cmd_QUERY_DYNAMIC_FLAGS, 18);
LV_ABI_VALUE(PF_Cmd_ARBITRARY_CALLBACK, 22);
LV_ABI_VALUE(PF_Cmd_SMART_PRE_RENDER, 23);
LV_ABI_VALUE(PF_Cmd_SMART_RENDER, 24);
LV_ABI_VALUE(PF_Cmd_GET_FLATTENED_SEQUENCE_DATA, 28);
LV_ABI_VALUE(PF_Cmd_SMART_RENDER_GPU, 31);
LV_ABI_VALUE(PF_Cmd_GPU_DEVICE_SETUP, 32);
LV_ABI_VALUE(PF_Cmd_GPU_DEVICE_SETDOWN, 33);
// One past GPU_DEVICE_SETDOWN at 33, so a table indexed by command needs 34 entries to cover every
// value up to it.
LV_ABI_VALUE(PF_Cmd_NUM_CMDS, 34);

// Error codes
LV_ABI_VALUE(PF_Err_NONE, 0);
LV_ABI_VALUE(PF_Err_OUT_OF_MEMORY, 4);
// These PF error codes run from 512 to 518 without gaps, with PF_Interrupt_CANCEL at 517 among
// them.
LV_ABI_VALUE(PF_Err_INTERNAL_STRUCT_DAMAGED, 512);
LV_ABI_VALUE(PF_Err_INVALID_INDEX, 513);
LV_ABI_VALUE(PF_Err_UNRECOGNIZED_PARAM_TYPE, 514);
LV_ABI_VALUE(PF_Err_INVALID_CALLBACK, 515);
LV_ABI_VALUE(PF_Err_BAD_CALLBACK_PARAM, 516);
LV_ABI_VALUE(PF_Interrupt_CANCEL, 517);
LV_ABI_VALUE(PF_Err_CANNOT_PARSE_KEYFRAME_TEXT, 518);
LV_ABI_VALUE(kSPNoError, 0);
// Pinned as one exact 32-bit value, far outside the 512 to 518 range of the effect errors.
LV_ABI_VALUE(kSPSuiteNotFoundError, 1394689636);

// Out flags
LV_ABI_BIT(PF_OutFlag_KEEP_RESOURCE_OPEN, 0);
// Each out flag is a single bit; bit 3 is not pinned.
LV_ABI_BIT(PF_OutFlag_WIDE_TIME_INPUT, 1);
LV_ABI_BIT(PF_OutFlag_NON_PARAM_VARY, 2);
LV_ABI_BIT(PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING, 4);
LV_ABI_BIT(PF_OutFlag_I_DO_DIALOG, 5);
LV_ABI_BIT(PF_OutFlag_USE_OUTPUT_EXTENT, 6);
LV_ABI_BIT(PF_OutFlag_SEND_DO_DIALOG, 7);
LV_ABI_BIT(PF_OutFlag_DISPLAY_ERROR_MESSAGE, 8);
LV_ABI_BIT(PF_OutFlag_I_EXPAND_BUFFER, 9);
LV_ABI_BIT(PF_OutFlag_PIX_INDEPENDENT, 10);
LV_ABI_BIT(PF_OutFlag_I_WRITE_INPUT_BUFFER, 11);
LV_ABI_BIT(PF_OutFlag_I_SHRINK_BUFFER, 12);
LV_ABI_BIT(PF_OutFlag_WORKS_IN_PLACE, 13);
// Bits 14 and 16, on either side of CUSTOM_UI, are not pinned.
LV_ABI_BIT(PF_OutFlag_CUSTOM_UI, 15);
LV_ABI_BIT(PF_OutFlag_REFRESH_UI, 17);
LV_ABI_BIT(PF_OutFlag_NOP_RENDER, 18);
LV_ABI_BIT(PF_OutFlag_I_USE_SHUTTER_ANGLE, 19);
LV_ABI_BIT(PF_OutFlag_I_USE_AUDIO, 20);
LV_ABI_BIT(PF_OutFlag_FORCE_RERENDER, 22);
LV_ABI_BIT(PF_OutFlag_PiPL_OVERRIDES_OUTDATA_OUTFLAGS, 23);
LV_ABI_BIT(PF_OutFlag_I_HAVE_EXTERNAL_DEPENDENCIES, 24);
LV_ABI_BIT(PF_OutFlag_DEEP_COLOR_AWARE, 25);
LV_ABI_BIT(PF_OutFlag_SEND_UPDATE_PARAMS_UI, 26);
// Bit 31 makes this flag 2147483648, which LV_ABI_BIT compares as unsigned.
LV_ABI_BIT(PF_OutFlag_AUDIO_EFFECT_ONLY, 31);

// Out flags 2
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS, 0);
// The second flag word numbers its bits from 0 again.
LV_ABI_BIT(PF_OutFlag2_I_USE_3D_CAMERA, 1);
LV_ABI_BIT(PF_OutFlag2_I_USE_3D_LIGHTS, 2);
LV_ABI_BIT(PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG, 3);
LV_ABI_BIT(PF_OutFlag2_I_AM_THREADSAFE, 4);
LV_ABI_BIT(PF_OutFlag2_CAN_COMBINE_WITH_DESTINATION, 5);
LV_ABI_BIT(PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS, 6);
LV_ABI_BIT(PF_OutFlag2_REVEALS_ZERO_ALPHA, 7);
LV_ABI_BIT(PF_OutFlag2_PRESERVES_FULLY_OPAQUE_PIXELS, 8);
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_SMART_RENDER, 10);
LV_ABI_BIT(PF_OutFlag2_FLOAT_COLOR_AWARE, 12);
LV_ABI_BIT(PF_OutFlag2_I_USE_COLORSPACE_ENUMERATION, 13);
LV_ABI_BIT(PF_OutFlag2_I_AM_DEPRECATED, 14);
LV_ABI_BIT(PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER, 15);
LV_ABI_BIT(PF_OutFlag2_AUTOMATIC_WIDE_TIME_INPUT, 17);
LV_ABI_BIT(PF_OutFlag2_I_USE_TIMECODE, 18);
LV_ABI_BIT(PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS, 19);
LV_ABI_BIT(PF_OutFlag2_OUTPUT_IS_WATERMARKED, 20);
LV_ABI_BIT(PF_OutFlag2_I_MIX_GUID_DEPENDENCIES, 21);
LV_ABI_BIT(PF_OutFlag2_AE13_5_THREADSAFE, 22);
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA, 23);
LV_ABI_BIT(PF_OutFlag2_CUSTOM_UI_ASYNC_MANAGER, 24);
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_GPU_RENDER_F32, 25);
// Bit 26, between GPU_RENDER_F32 and THREADED_RENDERING, is not pinned.
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_THREADED_RENDERING, 27);
LV_ABI_BIT(PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER, 28);
LV_ABI_BIT(PF_OutFlag2_SUPPORTS_DIRECTX_RENDERING, 29);

// The plug-in's own words, as the named flags they stand for.
LV_ABI_VALUE(LV_VERSION_WORD, PF_VersionWord(1, 3, 0, PF_Stage_RELEASE, 168));
// Bits 1, 2, 10, 15, 25 and 26, so the word must equal 2 + 4 + 1024 + 32768 + 33554432 + 67108864
// = 100697094; adding a flag to only one side fails the build.
LV_ABI_VALUE(LV_OUT_FLAGS, A_u_long(PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY |
                                    PF_OutFlag_PIX_INDEPENDENT | PF_OutFlag_CUSTOM_UI |
                                    PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI));
// Bits 0 to 3, 10, 12, 27 and 28: 15 + 1024 + 4096 + 134217728 + 268435456 = 402658319.
LV_ABI_VALUE(LV_OUT_FLAGS2,
             A_u_long(PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS | PF_OutFlag2_I_USE_3D_CAMERA |
                      PF_OutFlag2_I_USE_3D_LIGHTS | PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
                      PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                      PF_OutFlag2_SUPPORTS_THREADED_RENDERING | PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER));

// Other values used
LV_ABI_VALUE(PF_InFlag_PROJECT_IS_RENDER_ONLY, 1);
// Parameter types 0 to 15 run without gaps; 16 and 17 are not pinned before POINT_3D at 18.
LV_ABI_VALUE(PF_Param_LAYER, 0);
LV_ABI_VALUE(PF_Param_SLIDER, 1);
LV_ABI_VALUE(PF_Param_FIX_SLIDER, 2);
LV_ABI_VALUE(PF_Param_ANGLE, 3);
LV_ABI_VALUE(PF_Param_CHECKBOX, 4);
LV_ABI_VALUE(PF_Param_COLOR, 5);
LV_ABI_VALUE(PF_Param_POINT, 6);
LV_ABI_VALUE(PF_Param_POPUP, 7);
LV_ABI_VALUE(PF_Param_CUSTOM, 8);
LV_ABI_VALUE(PF_Param_NO_DATA, 9);
LV_ABI_VALUE(PF_Param_FLOAT_SLIDER, 10);
LV_ABI_VALUE(PF_Param_ARBITRARY_DATA, 11);
LV_ABI_VALUE(PF_Param_PATH, 12);
LV_ABI_VALUE(PF_Param_GROUP_START, 13);
LV_ABI_VALUE(PF_Param_GROUP_END, 14);
LV_ABI_VALUE(PF_Param_BUTTON, 15);
LV_ABI_VALUE(PF_Param_POINT_3D, 18);
// Parameter flag bit 0 is not pinned; CANNOT_TIME_VARY starts at bit 1.
LV_ABI_BIT(PF_ParamFlag_CANNOT_TIME_VARY, 1);
LV_ABI_BIT(PF_ParamFlag_CANNOT_INTERP, 2);
LV_ABI_BIT(PF_ParamFlag_COLLAPSE_TWIRLY, 5);
// COLLAPSE_TWIRLY and START_COLLAPSED both equal bit 5: two names for one bit, so setting either
// sets the other.
LV_ABI_BIT(PF_ParamFlag_START_COLLAPSED, 5);
LV_ABI_BIT(PF_ParamFlag_SUPERVISE, 6);
LV_ABI_BIT(PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS, 7);
LV_ABI_BIT(PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED, 8);
LV_ABI_BIT(PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN, 9);
// Interface flags take bits 0 to 3, 5 and 9.
LV_ABI_BIT(PF_PUI_TOPIC, 0);
LV_ABI_BIT(PF_PUI_CONTROL, 1);
LV_ABI_BIT(PF_PUI_STD_CONTROL_ONLY, 2);
LV_ABI_BIT(PF_PUI_NO_ECW_UI, 3);
LV_ABI_BIT(PF_PUI_DISABLED, 5);
LV_ABI_BIT(PF_PUI_INVISIBLE, 9);
// A value rather than a bit position, though 1 is also bit 0.
LV_ABI_VALUE(PF_ChangeFlag_CHANGED_VALUE, 1);
LV_ABI_VALUE(PF_ValueDisplayFlag_PERCENT, 1);
LV_ABI_VALUE(PF_ValueDisplayFlag_PIXEL, 2);
LV_ABI_VALUE(PF_FSliderFlag_WANT_PHASE, 1);
// World flag DEEP is bit 0, value 1, while PF_NewWorldFlag_DEEP_PIXELS is 2, so world flags and
// new-world flags form separate sets.
LV_ABI_BIT(PF_WorldFlag_DEEP, 0);
LV_ABI_BIT(PF_WorldFlag_WRITEABLE, 1);
LV_ABI_VALUE(PF_NewWorldFlag_CLEAR_PIXELS, 1);
LV_ABI_VALUE(PF_NewWorldFlag_DEEP_PIXELS, 2);
LV_ABI_VALUE(PF_LayerDefault_MYSELF, -1);
LV_ABI_VALUE(PF_LayerDefault_NONE, 0);
LV_ABI_VALUE(PF_Quality_HI, 1);
LV_ABI_VALUE(PF_Field_FRAME, 0);
// Platform data selectors 0, 4, 7 and 8; the wide-path ones are the last two.
LV_ABI_VALUE(PF_PlatData_MAIN_WND, 0);
LV_ABI_VALUE(PF_PlatData_RES_DLLINSTANCE, 4);
LV_ABI_VALUE(PF_PlatData_EXE_FILE_PATH_W, 7);
LV_ABI_VALUE(PF_PlatData_RES_FILE_PATH_W, 8);
// Eleven selectors, 0 to 10, one for each request variant of PF_ArbParamsExtra's u with a matching
// name.
LV_ABI_VALUE(PF_Arbitrary_NEW_FUNC, 0);
LV_ABI_VALUE(PF_Arbitrary_DISPOSE_FUNC, 1);
LV_ABI_VALUE(PF_Arbitrary_COPY_FUNC, 2);
LV_ABI_VALUE(PF_Arbitrary_FLAT_SIZE_FUNC, 3);
LV_ABI_VALUE(PF_Arbitrary_FLATTEN_FUNC, 4);
LV_ABI_VALUE(PF_Arbitrary_UNFLATTEN_FUNC, 5);
LV_ABI_VALUE(PF_Arbitrary_INTERP_FUNC, 6);
LV_ABI_VALUE(PF_Arbitrary_COMPARE_FUNC, 7);
LV_ABI_VALUE(PF_Arbitrary_PRINT_SIZE_FUNC, 8);
LV_ABI_VALUE(PF_Arbitrary_PRINT_FUNC, 9);
LV_ABI_VALUE(PF_Arbitrary_SCAN_FUNC, 10);
// Compare results 0 to 3 fit in the 4-byte PF_ArbCompareResult.
LV_ABI_VALUE(PF_ArbCompare_EQUAL, 0);
LV_ABI_VALUE(PF_ArbCompare_LESS, 1);
LV_ABI_VALUE(PF_ArbCompare_MORE, 2);
LV_ABI_VALUE(PF_ArbCompare_NOT_EQUAL, 3);
// 15 is the four low bits, one per channel.
LV_ABI_VALUE(PF_ChannelMask_ARGB, 15);
LV_ABI_VALUE(PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS, 1);
LV_ABI_VALUE(PF_GPU_Framework_NONE, 0);
// Each custom event flag is its own bit, 1, 2, 4 and 8, so they combine by OR.
LV_ABI_VALUE(PF_CustomEFlag_COMP, 1);
LV_ABI_VALUE(PF_CustomEFlag_LAYER, 2);
LV_ABI_VALUE(PF_CustomEFlag_EFFECT, 4);
LV_ABI_VALUE(PF_CustomEFlag_PREVIEW, 8);
LV_ABI_VALUE(PF_UIAlignment_TOP, 1);
LV_ABI_VALUE(PF_UIAlignment_RIGHT, 8);
// Event types 1, 5 and 8 are not pinned.
LV_ABI_VALUE(PF_Event_NEW_CONTEXT, 0);
LV_ABI_VALUE(PF_Event_DO_CLICK, 2);
LV_ABI_VALUE(PF_Event_DRAG, 3);
LV_ABI_VALUE(PF_Event_DRAW, 4);
LV_ABI_VALUE(PF_Event_CLOSE_CONTEXT, 6);
LV_ABI_VALUE(PF_Event_IDLE, 7);
LV_ABI_VALUE(PF_Event_ADJUST_CURSOR, 9);
LV_ABI_VALUE(PF_Event_KEYDOWN, 10);
LV_ABI_VALUE(PF_Event_MOUSE_EXITED, 11);
// Each event-out flag is a distinct bit, from 1 to 8.
LV_ABI_VALUE(PF_EO_HANDLED_EVENT, 1);
LV_ABI_VALUE(PF_EO_ALWAYS_UPDATE, 2);
LV_ABI_VALUE(PF_EO_NEVER_UPDATE, 4);
LV_ABI_VALUE(PF_EO_UPDATE_NOW, 8);
LV_ABI_VALUE(PF_EI_DONT_DRAW, 1);
LV_ABI_VALUE(PF_Window_COMP, 0);
LV_ABI_VALUE(PF_Window_LAYER, 1);
LV_ABI_VALUE(PF_Window_EFFECT, 2);
LV_ABI_VALUE(PF_EA_PARAM_TITLE, 1);
LV_ABI_VALUE(PF_EA_CONTROL, 2);
// The modifier values are bits 8, 9 and 11.
LV_ABI_VALUE(PF_Mod_CMD_CTRL_KEY, 256);
LV_ABI_VALUE(PF_Mod_SHIFT_KEY, 512);
LV_ABI_VALUE(PF_Mod_OPT_ALT_KEY, 2048);
LV_ABI_VALUE(PF_Cursor_ARROW, 2);
LV_ABI_VALUE(PF_Cursor_HAND, 14);
LV_ABI_VALUE(PF_Cursor_FINGER_POINTER, 23);
// 31 and 255 are each one less than the 32 bytes of PF_ParamDef's name and the 256 bytes between
// return_msg and start_sampL.
LV_ABI_VALUE(PF_MAX_EFFECT_NAME_LEN, 31);
LV_ABI_VALUE(PF_MAX_EFFECT_PARAM_NAME_LEN, 31);
LV_ABI_VALUE(PF_MAX_EFFECT_MSG_LEN, 255);
LV_ABI_VALUE(PF_MAX_CHAN8, 255);
// The 16-bit channel maximum is 32768, not 65535, so an 8-bit 255 corresponds to 32768 at 16 bits.
LV_ABI_VALUE(PF_MAX_CHAN16, 32768);

// AEGP values
LV_ABI_VALUE(AEGP_LTimeMode_LayerTime, 0);
LV_ABI_VALUE(AEGP_LTimeMode_CompTime, 1);
// NONE is -1 in the 4-byte AEGP_ObjectType, just below AV at 0.
LV_ABI_VALUE(AEGP_ObjectType_NONE, -1);
LV_ABI_VALUE(AEGP_ObjectType_AV, 0);
LV_ABI_VALUE(AEGP_ObjectType_LIGHT, 1);
LV_ABI_VALUE(AEGP_ObjectType_CAMERA, 2);
LV_ABI_VALUE(AEGP_ObjectType_TEXT, 3);
LV_ABI_VALUE(AEGP_ObjectType_VECTOR, 4);
// Light types also use -1 for NONE.
LV_ABI_VALUE(AEGP_LightType_NONE, -1);
LV_ABI_VALUE(AEGP_LightType_PARALLEL, 0);
LV_ABI_VALUE(AEGP_LightType_SPOT, 1);
LV_ABI_VALUE(AEGP_LightType_POINT, 2);
LV_ABI_VALUE(AEGP_LightType_AMBIENT, 3);
LV_ABI_VALUE(AEGP_CameraType_PERSPECTIVE, 0);
LV_ABI_VALUE(AEGP_CameraType_ORTHOGRAPHIC, 1);
// Layer flags are pinned at bits 0, 3, 9, 11, 16 and 18; the others are not checked.
LV_ABI_BIT(AEGP_LayerFlag_VIDEO_ACTIVE, 0);
LV_ABI_BIT(AEGP_LayerFlag_MOTION_BLUR, 3);
LV_ABI_BIT(AEGP_LayerFlag_ADJUSTMENT_LAYER, 9);
LV_ABI_BIT(AEGP_LayerFlag_LAYER_IS_3D, 11);
LV_ABI_BIT(AEGP_LayerFlag_NULL_LAYER, 16);
LV_ABI_BIT(AEGP_LayerFlag_GUIDE_LAYER, 18);
LV_ABI_BIT(AEGP_CompFlag_SHOW_ALL_SHY, 0);
LV_ABI_BIT(AEGP_CompFlag_ENABLE_MOTION_BLUR, 3);
LV_ABI_BIT(AEGP_CompFlag_ENABLE_TIME_FILTER, 4);
LV_ABI_BIT(AEGP_DynStreamFlag_ACTIVE_EYEBALL, 0);
LV_ABI_BIT(AEGP_DynStreamFlag_HIDDEN, 1);
LV_ABI_BIT(AEGP_DynStreamFlag_DISABLED, 4);
LV_ABI_BIT(AEGP_DynStreamFlag_ELIDED, 5);
LV_ABI_BIT(AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY, 10);
// Dynamic stream flags reach bit 16, within the 4-byte AEGP_DynStreamFlags.
LV_ABI_BIT(AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN, 16);
LV_ABI_VALUE(AEGP_LayerStream_ANCHORPOINT, 0);
LV_ABI_VALUE(AEGP_LayerStream_POSITION, 1);
LV_ABI_VALUE(AEGP_LayerStream_SCALE, 2);
LV_ABI_VALUE(AEGP_LayerStream_ROTATION, 3);
LV_ABI_VALUE(AEGP_LayerStream_OPACITY, 4);
// Layer streams jump from OPACITY at 4 to INTENSITY at 16.
LV_ABI_VALUE(AEGP_LayerStream_INTENSITY, 16);
LV_ABI_VALUE(AEGP_LayerStream_COLOR, 17);
LV_ABI_VALUE(AEGP_StreamType_TwoD_SPATIAL, 3);
LV_ABI_VALUE(AEGP_StreamType_OneD, 5);
LV_ABI_VALUE(AEGP_StreamType_COLOR, 6);
// World types 1, 2 and 3 for 8-bit, 16-bit and 32-bit worlds; 0 is not pinned.
LV_ABI_VALUE(AEGP_WorldType_8, 1);
LV_ABI_VALUE(AEGP_WorldType_16, 2);
LV_ABI_VALUE(AEGP_WorldType_32, 3);
// Layer and item name sizes are both 32.
LV_ABI_VALUE(AEGP_MAX_LAYER_NAME_SIZE, 32);
LV_ABI_VALUE(AEGP_MAX_ITEM_NAME_SIZE, 32);
// Pixel layouts 4, 6 and 7 are the ones pinned.
LV_ABI_VALUE(kDRAWBOT_PixelLayout_32ARGB_Straight, 4);
LV_ABI_VALUE(kDRAWBOT_PixelLayout_32BGRA_Straight, 6);
LV_ABI_VALUE(kDRAWBOT_PixelLayout_32BGRA_Premul, 7);
LV_ABI_VALUE(kDRAWBOT_AntiAliasPolicy_None, 0);
LV_ABI_VALUE(kDRAWBOT_AntiAliasPolicy_High, 2);
// The winding fill type is 1; other fill types are not pinned.
LV_ABI_VALUE(kDRAWBOT_FillType_Winding, 1);

}  // namespace lv_abi_check

#undef LV_ABI_SIZE
#undef LV_ABI_AT
#undef LV_ABI_SLOT
#undef LV_ABI_SLOTS
#undef LV_ABI_VALUE
#undef LV_ABI_BIT
