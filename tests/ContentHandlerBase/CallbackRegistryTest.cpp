/*
 * Checks how the registry hands out ids, picks the callback for an error or an event, and refuses
 * other objects. The fixture registers small COM objects with known answers and then triggers the
 * registry's calls. Both report helpers preset their result, so a test can tell a callback's
 * answer from a value the registry wrote and from one left alone.
 */
#include "ContentHandlerBase/QVPCCallbackRegistry.h"

#include "Support/Expect.h"
#include "Support/ScopedClass.h"

using Support::Make;

namespace
{
// Answers each error with the number given at construction, which tells a test which registration
// was called.
class CErrorCallback : public CComObjectRootEx<>, public IQVPCCallbackEditingEngineError
{
public:
    explicit CErrorCallback(long lAnswer) : m_lAnswer(lAnswer) {}

    BEGIN_COM_MAP(CErrorCallback)
        COM_INTERFACE_ENTRY(IQVPCCallbackEditingEngineError)
    END_COM_MAP()

    STDMETHODIMP OnEditingEngineError(long, BSTR, GUID, long, BSTR, long* plAnswer) override
    {
        *plAnswer = m_lAnswer;
        return S_OK;
    }

private:
    const long m_lAnswer;
};

class CBothCallbacks : public CErrorCallback, public IQVPCEditingEngineEventCallback
{
public:
    using CErrorCallback::CErrorCallback;

    // This map hides the one of the base class, so without the chain entry a query for the error
    // interface would fail.
    BEGIN_COM_MAP(CBothCallbacks)
        COM_INTERFACE_ENTRY(IQVPCEditingEngineEventCallback)
        COM_INTERFACE_ENTRY_CHAIN(CErrorCallback)
    END_COM_MAP()

    STDMETHODIMP OnEditingEngineEvent(BSTR bstrEventName, BSTR, GUID, long, BSTR, BSTR* pbstrAnswer) override
    {
        // Frees the preset string and puts a copy of the event name in its place.
        return SysReAllocString(pbstrAnswer, bstrEventName) ? S_OK : E_OUTOFMEMORY;
    }
};

class CallbackRegistry : public testing::Test
{
protected:
    template <class Callback>
    long Register(long lAnswer)
    {
        long lId = 0;
        // This reference ends with the method, so the registry has to hold its own for the
        // callback to answer later.
        const auto pCallback = Make<Callback>(lAnswer);
        EXPECT_OK(m_registry.RegisterCallback(CComVariant(pCallback->GetUnknown()), &lId));
        return lId;
    }

    long ReportError(const CComBSTR& bstrDescription = L"broken")
    {
        // No test expects -1, so a result of 0 means that the registry overwrote the preset.
        long lAnswer = -1;
        m_registry.CallEditingEngineErrorCallback(1, CComBSTR(L"a.avi"), GUID_NULL, 0, bstrDescription, &lAnswer);
        return lAnswer;
    }

    std::wstring ReportEvent()
    {
        CComBSTR bstrAnswer = L"preset";
        m_registry.CallEditingEngineEventCallback(CComBSTR(L"event"), CComBSTR(L"a.avi"), GUID_NULL, 0,
                                                  CComBSTR(L"broken"), &bstrAnswer.m_str);
        return bstrAnswer.m_str;
    }

    CQVPCCallbackRegistry m_registry;
};
} // namespace

TEST_F(CallbackRegistry, TheLatestRegistrationOfATypeWins)
{
    EXPECT_EQ(Register<CErrorCallback>(10), 1);
    EXPECT_EQ(Register<CErrorCallback>(20), 2);
    // Removing the older registration must not disturb the newer one, which still answers 20.
    EXPECT_HR(S_OK, m_registry.UnregisterCallback(1));

    EXPECT_EQ(ReportError(), 20);
    // With a null description the result is 0 although the callback that answers 20 is still
    // registered.
    EXPECT_EQ(ReportError(CComBSTR()), 0);
    // No event callback is registered, and unlike the error answer the preset stays as it was.
    EXPECT_EQ(ReportEvent(), L"preset");

    m_registry.UnregisterAllCallbacks();
    EXPECT_EQ(ReportError(), 0);
}

TEST_F(CallbackRegistry, AnObjectOfBothTypesComesAndGoesUnderOneId)
{
    const long lId = Register<CBothCallbacks>(7);
    EXPECT_EQ(ReportError(), 7);
    EXPECT_EQ(ReportEvent(), L"event");

    // One id covers both roles, so a single call silences errors and events alike.
    EXPECT_HR(S_OK, m_registry.UnregisterCallback(lId));
    EXPECT_EQ(ReportError(), 0);
    EXPECT_EQ(ReportEvent(), L"preset");
}

TEST_F(CallbackRegistry, RefusesWhatIsNoCallback)
{
    long lId = -1;
    // A variant that holds a number and one that holds a null object get the same error.
    EXPECT_HR(E_POINTER, m_registry.RegisterCallback(CComVariant(0x1234), &lId));
    EXPECT_HR(E_POINTER, m_registry.RegisterCallback(CComVariant(static_cast<IUnknown*>(nullptr)), &lId));
    // The id started at -1, so a refused registration resets it to 0.
    EXPECT_EQ(lId, 0);

    CComPtr<IStream> pOther;
    ASSERT_OK(CreateStreamOnHGlobal(nullptr, TRUE, &pOther));
    // A stream is a valid object but offers neither callback interface, which earns a different
    // error than a missing object.
    EXPECT_HR(HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), m_registry.RegisterCallback(CComVariant(pOther.p), &lId));
}
