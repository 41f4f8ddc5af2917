#include "ContentHandlers/DirectAccess/QVPCBDContentHandlerFactory.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/DirectAccess/QVPCBDDirectAccessHandler.h"
#include "ContentHandlers/Disc/DiscSource.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/Log.h"

CQVPCBDContentHandlerFactory::CQVPCBDContentHandlerFactory()
    : CDiscContentHandlerFactory({
          .discTypes = {QVPC_DISC_BDROM, QVPC_DISC_AVCHD},
          .sourceTypes = {QVPC::SourceType::AVCHD},
          .bTakesSurfaceAllocator = false,
      })
{
}

HRESULT CQVPCBDContentHandlerFactory::CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler)
{
    if (!DiscSource::WantsDirectAccess(pSource))
    {
        QV_LOG_ERROR(L"PlexaCOM is not available");
        return E_FAIL;
    }

    CComBSTR bstrSourceType;
    QV_PASS_FAILURE(pSource->GetSourceType(&bstrSourceType));
    return CreateBDDirectAccessHandler(ppHandler);
}
