// The kind of a media object: the parsed form of a text such as "CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}", and
// what can be told from it. Independent of the platform.
#pragma once

#include <string>
#include <vector>

class CMediaTypeDescriptor
{
public:
    CMediaTypeDescriptor() = default;
    CMediaTypeDescriptor(std::wstring container, std::vector<std::wstring> streams)
        : m_strContainer(std::move(container)), m_streams(std::move(streams))
    {
    }

    // The descriptor of a container format and stream texts, with video first, then audio, images and the rest.
    static CMediaTypeDescriptor Ordered(const std::wstring& containerFormat, std::vector<std::wstring> streams);

    // A failure leaves the descriptor as it was.
    bool Parse(const wchar_t* text);
    std::wstring ToString() const;
    void Assign(const CMediaTypeDescriptor& other) { *this = other; }

    bool IsValid() const { return !m_strContainer.empty(); }
    std::wstring GetContainer() const { return m_strContainer; }
    long GetStreamCount() const { return static_cast<long>(m_streams.size()); }
    // Empty for an index without a stream.
    std::wstring GetStream(long index) const;

private:
    std::wstring m_strContainer;
    std::vector<std::wstring> m_streams;
};

namespace MediaType
{

inline constexpr wchar_t kContainerPrefix[] = L"CONTAINER.";
// Stands for a container format, stream type or stream format that is not known.
inline constexpr wchar_t kUnknown[] = L"UNKNOWN";

// These three look at the first stream, so audio means audio without video.
bool IsAudio(const CMediaTypeDescriptor& type);
bool IsVideo(const CMediaTypeDescriptor& type);
bool IsImage(const CMediaTypeDescriptor& type);

bool IsSlideshow(const CMediaTypeDescriptor& type);
bool IsContainerASF(const CMediaTypeDescriptor& type);
bool IsContainerAVI(const CMediaTypeDescriptor& type);
bool IsContainerMovOrMpeg4(const CMediaTypeDescriptor& type);
bool IsHevcVideo(const CMediaTypeDescriptor& type);
bool IsMpeg4VideoInProgramStream(const CMediaTypeDescriptor& type);

} // namespace MediaType

// "application/octet-stream" for a container without a MIME type of its own.
std::wstring GetMimeTypeForContainer(const CMediaTypeDescriptor& type);
