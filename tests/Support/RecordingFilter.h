// The base of the fakes of outside filters that are only configured and asked: it notes the calls that it gets. Its
// pins connect but carry no data.
#pragma once

#include "Platform/Filters/BaseFilter.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

// A method that the component has no reason to call.
#define UNUSED_METHOD(Name, ...)                                                                                       \
    STDMETHODIMP Name(__VA_ARGS__) override                                                                            \
    {                                                                                                                  \
        return Record(#Name);                                                                                          \
    }

namespace Support
{
class CRecordingFilter : public CBaseFilter
{
public:
    explicit CRecordingFilter(const CLSID& classId = CLSID_NULL) : CBaseFilter(classId) {}

    // The calls since the last time, as "SetLevel(4)".
    std::vector<std::string> TakeCalls() { return std::exchange(m_calls, {}); }

    // The method is still noted, and answers E_FAIL.
    void Refuse(std::string method) { m_refused.insert(std::move(method)); }

    template <class... Interfaces>
    void Hide()
    {
        (m_hidden.push_back(__uuidof(Interfaces)), ...);
    }

    // Takes every type.
    IPin* AddInput();
    IPin* AddOutput(const CMediaType& type);

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;

protected:
    template <class... Arguments>
    HRESULT Record(const std::string& method, const Arguments&... arguments)
    {
        std::ostringstream call;
        [[maybe_unused]] const char* pszSeparator = "";
        call << method << '(';
        ((call << std::exchange(pszSeparator, ", ") << arguments), ...);
        m_calls.push_back(call.str() + ')');
        return m_refused.contains(method) ? E_FAIL : S_OK;
    }

private:
    std::vector<std::string> m_calls;
    std::set<std::string> m_refused;
    std::vector<IID> m_hidden;
};
} // namespace Support
