#include "Main/BuiltInFactories.h"

#include "ContentHandlers/AudioCD/QVPCAudioCDContentHandlerFactory.h"
#include "ContentHandlers/DirectAccess/QVPCBDContentHandlerFactory.h"
#include "ContentHandlers/Dvd/QVPCDvdContentHandlerFactory.h"
#include "ContentHandlers/File/FileContentHandlerFactories.h"
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandlerFactory.h"
#include "ContentHandlers/Timeline/QVPCTimelineContentHandlerFactory.h"
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandlerFactory.h"
#include "Platform/Com/Com.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr long kBuiltIn = 0x1000000;
constexpr long kAskedFirst = 0x1000001;

struct BuiltInFactory
{
    HRESULT (*create)(IQVPCContentHandlerFactory** ppFactory);
    long lFlags;
};

template <class Factory>
HRESULT Create(IQVPCContentHandlerFactory** ppFactory)
{
    return CreateComObjectAs<Factory>(ppFactory);
}

// The order decides between factories with equal flags, and gives the cookies.
constexpr BuiltInFactory kFactories[] = {
    {Create<CQVPCAudioCDContentHandlerFactory>, kBuiltIn},
    {Create<CQVPCDvdContentHandlerFactory>, kAskedFirst},
    {Create<CQVPCSVCDContentHandlerFactory>, kBuiltIn},
    {Create<CQVVideoContentHandlerFactory>, kBuiltIn},
    {Create<CQVAudioContentHandlerFactory>, kBuiltIn},
    {Create<CQVPCTVStreamContentHandlerFactory>, kBuiltIn},
    {Create<CQVPCTimelineContentHandlerFactory>, kBuiltIn},
    {Create<CQVPCBDContentHandlerFactory>, kBuiltIn},
};
} // namespace

HRESULT RegisterBuiltInFactories(IQVPCContentHandlerFactoryRegistry& registry)
{
    for (const BuiltInFactory& factory : kFactories)
    {
        CComPtr<IQVPCContentHandlerFactory> pFactory;
        QV_RETURN_IF_FAILED(factory.create(&pFactory));
        QV_RETURN_IF_FAILED(registry.RegisterContentHandlerFactory(pFactory, factory.lFlags, nullptr));
    }
    return S_OK;
}
