/*
 * Answers SystemQuery from WMI. The constructor initialises COM, creates the locator, connects to
 * ROOT\CIMV2 and sets the connection's proxy blanket. Only when the locator, the connection and
 * the blanket all succeed does `usable_` let Objects run queries. Objects runs a WQL "SELECT *"
 * for one class and reads the asked properties of each object as UTF-8 text. TotalPhysicalMemory
 * needs no connection.
 */
#include "editor/6_window/wmi_query_win32.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <string>

#include "wintk/utilities.h"

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct ComRef {
  // Out hands the slot to a COM call that fills it; the destructor releases whatever the slot then
  // holds.
  T* p = nullptr;
  ~ComRef() { Reset(); }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
  T** Out() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

class WmiQuery : public SystemQuery {
 public:
  WmiQuery() {
    // The host's user-interface thread usually has its apartment already;
    // then the call fails, the queries go on, and COM stays initialised.
    comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                reinterpret_cast<void**>(locator_.Out()))))
      return;
    // ConnectServer takes the namespace as a BSTR, which is freed as soon as the call returns.
    BSTR space = SysAllocString(L"ROOT\\CIMV2");
    const HRESULT connected = locator_->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                                      services_.Out());
    SysFreeString(space);
    if (FAILED(connected)) return;
    usable_ = SUCCEEDED(CoSetProxyBlanket(services_.p, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                          RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));
  }
  ~WmiQuery() override {
    // Everything of COM goes before COM itself.
    services_.Reset();
    locator_.Reset();
    if (comInitialised_) CoUninitialize();
  }

  std::vector<std::vector<std::string>> Objects(const char* className,
                                                const std::vector<const char*>& properties) override {
    std::vector<std::vector<std::string>> result;
    if (!usable_) return result;
    BSTR language = SysAllocString(L"WQL");
    BSTR query = SysAllocString(Utf8ToWide(std::string("SELECT * FROM ") + className).c_str());
    ComRef<IEnumWbemClassObject> objects;
    // Forward-only with immediate return: the call comes back at once, and each object is fetched
    // by Next below.
    const HRESULT asked = services_->ExecQuery(language, query, WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY,
                                               nullptr, objects.Out());
    SysFreeString(query);
    SysFreeString(language);
    if (FAILED(asked) || !objects) return result;
    for (;;) {
      // Declared inside the loop so that the previous object is released before the next one is
      // fetched.
      ComRef<IWbemClassObject> object;
      ULONG returned = 0;
      // A bounded wait: a time-out ends the list like its end does.
      const HRESULT next = objects->Next(kWmiStepTimeoutMs, 1, object.Out(), &returned);
      // The loop ends on failure, on time-out or on an empty step. Only one object is asked for,
      // so `returned` is 0 or 1.
      if (FAILED(next) || next == WBEM_S_TIMEDOUT || returned == 0 || !object) break;
      std::vector<std::string> values;
      // Each object gives one row, with its values in the order of `properties`.
      for (const char* property : properties) values.push_back(StringProperty(object.p, property));
      result.push_back(std::move(values));
    }
    return result;
  }

  uint64_t TotalPhysicalMemory() override {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx needs the structure's size set first. On failure the total reads as 0.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
  }

 private:
  // The property's text in UTF-8, whatever its length; "" when it is not a
  // string.
  static std::string StringProperty(IWbemClassObject* object, const char* property) {
    VARIANT value;
    // VariantClear below frees the BSTR that Get may put in `value`, so `value` must start
    // initialised.
    VariantInit(&value);
    std::string text;
    if (SUCCEEDED(object->Get(Utf8ToWide(property).c_str(), 0, &value, nullptr, nullptr)) &&
        value.vt == VT_BSTR && value.bstrVal)
      text = WideToUtf8(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)));
    VariantClear(&value);
    return text;
  }

  bool comInitialised_ = false;
  bool usable_ = false;
  ComRef<IWbemLocator> locator_;
  ComRef<IWbemServices> services_;
};

}  // namespace

std::unique_ptr<SystemQuery> MakeWmiQuery() { return std::make_unique<WmiQuery>(); }
