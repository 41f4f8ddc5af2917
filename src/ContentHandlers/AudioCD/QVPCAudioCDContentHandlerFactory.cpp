#include "ContentHandlers/AudioCD/QVPCAudioCDContentHandlerFactory.h"

#include "ContentHandlers/AudioCD/QVPCAudioCDContentHandler.h"
#include "Public/Ids/SourceTypes.h"

CQVPCAudioCDContentHandlerFactory::CQVPCAudioCDContentHandlerFactory()
    : CDiscContentHandlerFactory({.discTypes = {QVPC_DISC_AUDIO_CD, QVPC_DISC_CD_MIXED_MODE, QVPC_DISC_CD_EXTRA},
                                  .sourceTypes = {QVPC::SourceType::AudioCD},
                                  .bTakesMediaType = false})
{
}

HRESULT CQVPCAudioCDContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVPCAudioCDContentHandler>(ppHandler);
}
