// The base of the fakes of the outside disc navigators: a real source filter that delivers a picture and a tone, notes
// the calls it gets, and raises graph events on request.
#pragma once

#include "Public/MediaSource.h"
#include "Public/Playback.h"
#include "Support/RecordingFilter.h"
#include "Support/ScopedClass.h"
#include "Support/TestSource.h"

#include <future>

namespace Support
{
// A Play or a Pause that another thread makes while a disc stops, as CFakeNavigator::CallDuringNextStop makes it: it
// waits for the end of the stop and finds the disc stopped, so Play starts it again and Pause fails.
struct CallDuringStop
{
    HRESULT (STDMETHODCALLTYPE IQVPCRTPlayback::*call)();
    HRESULT expected;
    bool bPlays;
};
inline constexpr CallDuringStop kCallsDuringStop[] = {
    {&IQVPCRTPlayback::Play, S_OK, true},
    {&IQVPCRTPlayback::Pause, E_FAIL, false},
};

// A source for an existing folder that says itself which QVPC_DISC_TYPE it is.
CComPtr<IQVPCMediaSource> DiscFolderSource(const std::wstring& folder, LONG lDiscType, bool bDirectAccess = false);

class CFakeNavigator : public Recording<CTestSource>
{
public:
    enum class Output
    {
        Audio,      // A PCM tone.
        Video,      // An RGB32 picture of one colour.
        Subpicture, // Has no samples, and a type that nothing here takes.
    };

    static constexpr LONG kWidth = 64;
    static constexpr LONG kHeight = 48;
    static constexpr COLORREF kColor = RGB(0, 0, 255);

    void Raise(long code, LONG_PTR parameter1 = 0, LONG_PTR parameter2 = 0);

    // How many samples the output with this number has delivered.
    size_t SentCount(int output) const { return CTestSource::Output(output).SentCount(); }

    // Runs once, on the thread that stops the filter, before it stops.
    std::function<void()> onNextStop;
    STDMETHODIMP Stop() override;

    // The next stop waits, as a streaming thread waits for a rendering callback into the host, until another thread
    // has asked the handler whether it can play, which takes the handler's lock. AnsweredDuringStop then says whether
    // the answer came in time. What the test does meanwhile runs first, on the stopping thread.
    void AskDuringNextStop(CComPtr<IQVPCRTPlayback> pPlayback, std::function<void()> meanwhile = {});
    bool AnsweredDuringStop() const { return m_bAnsweredDuringStop; }
    // As AskDuringNextStop, with a call that yet another thread starts meanwhile.
    std::future<HRESULT> CallDuringNextStop(CComPtr<IQVPCRTPlayback> pPlayback,
                                            HRESULT (STDMETHODCALLTYPE IQVPCRTPlayback::*call)());

protected:
    // The streams last longer than a test may, so that playback ends only when the test says so.
    CFakeNavigator(const CLSID& classId, const std::vector<Output>& outputs);

    // For Record, which takes no wide texts.
    static std::string Narrow(std::wstring_view text) { return {text.begin(), text.end()}; }

    // Answers a query, unless it is refused.
    template <class Value>
    HRESULT Tell(const std::string& method, std::type_identity_t<Value> value, Value* pValue)
    {
        const HRESULT hr = Answer(method);
        if (SUCCEEDED(hr))
            *pValue = value;
        return hr;
    }

private:
    std::atomic<bool> m_bAnsweredDuringStop = false;
};

// Keeps a control interface's Stop apart from the filter's, which one override would otherwise serve as well.
template <class Control>
struct ControlWithOwnStop : Control
{
    STDMETHODIMP Stop() final { return StopNavigator(); }
    virtual HRESULT StopNavigator() = 0;
};

// As WithInterfaces, for a control interface that has a Stop without arguments.
template <class Base, class Control>
class WithNavigatorControl : public Base, public ControlWithOwnStop<Control>
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override { return Base::QueryInterface(iid, ppObject); }
    STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        return iid == __uuidof(Control) ? GetInterface<Control>(this, ppObject)
                                        : Base::NonDelegatingQueryInterface(iid, ppObject);
    }

protected:
    WithNavigatorControl(const CLSID& classId, const std::vector<CFakeNavigator::Output>& outputs)
        : Base(classId, outputs)
    {
    }

    HRESULT StopNavigator() override { return this->Record("Stop"); }
};

// A fake that answers for its class while this object lives. Declare it before the Player.
template <class Navigator>
class ScopedNavigator
{
public:
    template <class... Arguments>
    explicit ScopedNavigator(Arguments&&... arguments)
        : m_pNavigator(new Navigator(std::forward<Arguments>(arguments)...)),
          m_registration(ClassOf(m_pNavigator), m_pNavigator->GetUnknown())
    {
    }

    Navigator* operator->() const { return m_pNavigator; }
    Navigator& operator*() const { return *m_pNavigator; }

private:
    static CLSID ClassOf(Navigator* pNavigator)
    {
        CLSID classId = CLSID_NULL;
        pNavigator->GetClassID(&classId);
        return classId;
    }

    const CComPtr<Navigator> m_pNavigator;
    const ScopedClass m_registration;
};
} // namespace Support
