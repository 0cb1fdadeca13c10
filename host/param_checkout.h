// One effect parameter checked out from the host at the input record's
// current time, checked in again when this object goes, also when the
// command faults while it is held.
#pragma once

#include "host/command_cleanup.h"
#include "host/effect_params.h"
#include "sdk/host_api.h"

class ParamCheckout {
 public:
  ParamCheckout(PF_InData* in_data, int32_t id) : in_data_(in_data), id_(id), cleanup_(&CheckInOf, this) {}
  ~ParamCheckout() { CheckIn(); }
  ParamCheckout(const ParamCheckout&) = delete;
  ParamCheckout& operator=(const ParamCheckout&) = delete;

  // The host's result; on success param() holds the value.
  PF_Err CheckOut() {
    CheckIn();
    if (!in_data_->inter.checkout_param) return PF_Err_INVALID_CALLBACK;
    PF_Err err = in_data_->inter.checkout_param(in_data_->effect_ref, ParamIndex(id_), in_data_->current_time,
                                                in_data_->time_step, in_data_->time_scale, &param_);
    held_ = err == PF_Err_NONE;
    return err;
  }
  void CheckIn() {
    if (!held_) return;
    held_ = false;
    if (in_data_->inter.checkin_param) in_data_->inter.checkin_param(in_data_->effect_ref, &param_);
  }
  const PF_ParamDef& param() const { return param_; }

 private:
  static void CheckInOf(void* self) { static_cast<ParamCheckout*>(self)->CheckIn(); }
  PF_InData* in_data_;
  int32_t id_;
  PF_ParamDef param_{};
  bool held_ = false;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};
