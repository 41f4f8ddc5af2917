// Files for tests: the media made at build time (see Media.cmake), a scratch folder, and ffmpeg as an outside judge.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Support
{
std::wstring MediaFile(const std::wstring& name);

// The folder with the built DLLs.
std::filesystem::path BinaryDir();

// Empty at the start of the process, and removed after it.
std::filesystem::path TempDir();

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& file);

// Writes a file into TempDir() and gives its path.
std::wstring WriteTempFile(const std::wstring& name, std::span<const std::byte> bytes);

std::wstring FileUri(const std::wstring& path);

// What some writers and cutters leave before a stream's first frame: zero bytes, bytes of no meaning, an APE tag or an
// ID3 tag (of no items). Gives the file with 300 bytes of the one or the tag first.
enum class Lead
{
    Zeros,
    Junk,
    ApeTag,
    Id3Tag,
};
std::vector<std::byte> WithLead(Lead lead, std::vector<std::byte> file);

// What the build machine's ffmpeg writes to its standard output for  -i FILE OUTPUT_ARGUMENTS - . Fails the test when
// ffmpeg fails.
std::vector<std::byte> RunFfmpeg(const std::filesystem::path& file, const std::string& outputArguments);
} // namespace Support
