#include "ContentHandlers/Dvd/QVPCDvdContentHandlerFactory.h"

#include "ContentHandlers/DirectAccess/QVPCDvdDirectAccessHandler.h"
#include "ContentHandlers/Disc/DiscSource.h"
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"
#include "Public/Ids/SourceTypes.h"

CQVPCDvdContentHandlerFactory::CQVPCDvdContentHandlerFactory()
    : CDiscContentHandlerFactory({
          .discTypes = {CQVPCDvdContentHandler::kDiscTypes.begin(), CQVPCDvdContentHandler::kDiscTypes.end()},
          .sourceTypes = {QVPC::SourceType::DVD},
          .unlistedSourceTypes = {QVPC::SourceType::BDAV, QVPC::SourceType::AVCREC},
      })
{
}

HRESULT CQVPCDvdContentHandlerFactory::CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler)
{
    if (DiscSource::WantsDirectAccess(pSource))
        return CreateComObjectAs<CQVPCDvdDirectAccessHandler>(ppHandler);
    return CreateComObjectAs<CQVPCDvdContentHandler>(ppHandler);
}
