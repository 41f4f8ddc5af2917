// The base of the fakes of outside filters that are only configured and asked: it notes the calls that it gets. Its
// pins connect but carry no data.
#pragma once

#include "Platform/Filters/BaseFilter.h"
#include "Support/Wait.h"

#include <algorithm>
#include <map>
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
// Adds the notes to a filter. Calls may come on any thread.
template <class Filter>
class Recording : public Filter
{
public:
    // The calls since the last time, as "SetLevel(4)".
    std::vector<std::string> TakeCalls()
    {
        const std::scoped_lock lock(m_callsLock);
        return std::exchange(m_calls, {});
    }

    // For calls that another thread makes. Leaves the notes as they are; false on time-out.
    [[nodiscard]] bool WaitForCall(const std::string& call)
    {
        return WaitUntil([&] {
            const std::scoped_lock lock(m_callsLock);
            return std::ranges::count(m_calls, call) > 0;
        });
    }

    // The method is still noted, and answers with the failure. S_OK ends the refusal.
    void Refuse(const std::string& method, HRESULT hr = E_FAIL)
    {
        const std::scoped_lock lock(m_callsLock);
        m_answers[method] = hr;
    }

    template <class... Interfaces>
    void Hide()
    {
        (m_hidden.push_back(__uuidof(Interfaces)), ...);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override
    {
        if (std::ranges::find(m_hidden, iid) == m_hidden.end())
            return Filter::QueryInterface(iid, ppObject);

        *ppObject = nullptr;
        return E_NOINTERFACE;
    }

protected:
    template <class... Arguments>
    explicit Recording(Arguments&&... arguments) : Filter(std::forward<Arguments>(arguments)...)
    {
    }

    template <class... Arguments>
    HRESULT Record(const std::string& method, const Arguments&... arguments)
    {
        std::ostringstream call;
        [[maybe_unused]] const char* pszSeparator = "";
        call << method << '(';
        ((call << std::exchange(pszSeparator, ", ") << arguments), ...);
        const std::scoped_lock lock(m_callsLock);
        m_calls.push_back(call.str() + ')');
        return m_answers[method];
    }

    // For queries, which can be refused but would only clutter the notes.
    HRESULT Answer(const std::string& method)
    {
        const std::scoped_lock lock(m_callsLock);
        return m_answers[method];
    }

private:
    std::mutex m_callsLock;
    std::vector<std::string> m_calls;
    std::map<std::string, HRESULT> m_answers;
    std::vector<IID> m_hidden;
};

class CRecordingFilter : public Recording<CBaseFilter>
{
public:
    explicit CRecordingFilter(const CLSID& classId = CLSID_NULL) : Recording(classId) {}

    // Takes every type.
    IPin* AddInput();
    IPin* AddOutput(const CMediaType& type);
};
} // namespace Support
