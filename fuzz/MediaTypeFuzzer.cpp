/*
 * Parses the input as a media type, requires that it is of at most one kind and has a MIME type,
 * and that its text form parses back to the same container.
 */
#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Fuzzer.h"

void Fuzz(ByteSpan input)
{
    CMediaTypeDescriptor type;
    if (!type.Parse(AsText(input).c_str()))
    {
        Require(!type.IsValid());
        return;
    }

    Require(MediaType::IsAudio(type) + MediaType::IsVideo(type) + MediaType::IsImage(type) <= 1);
    MediaType::IsSlideshow(type);
    MediaType::IsHevcVideo(type);
    MediaType::IsMpeg4VideoInProgramStream(type);
    Require(!GetMimeTypeForContainer(type).empty());

    CMediaTypeDescriptor again;
    Require(again.Parse(type.ToString().c_str()) && again.GetContainer() == type.GetContainer());
}
