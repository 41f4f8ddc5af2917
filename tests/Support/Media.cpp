/*
 * Locates, builds and reads the files that tests work on. Paths come in two notations, because the
 * tests are Windows programs while ffmpeg runs on the Unix side; two helpers convert between them
 * by way of drive Z. RunFfmpeg writes a shell script into the scratch folder, starts it, waits for
 * a marker file and reads the output back. WithLead works on bytes in memory alone.
 */
#include "Support/Media.h"

#include "Platform/Com/Com.h"
#include "Support/TestSource.h"
#include "Support/Wait.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Support
{
namespace
{
// Wine shows the build machine's file system as drive Z.
std::filesystem::path FromUnixPath(const std::wstring& path)
{
    // For example, "/build/media" becomes "Z:\build\media".
    return std::filesystem::path(L"Z:" + path).make_preferred();
}

// Dropping the root turns "Z:\tmp\a.out" into '/tmp/a.out'. The quotes keep spaces together for
// the shell, so the path must hold no single quote itself.
std::string QuotedUnixPath(const std::filesystem::path& path)
{
    return "'/" + path.relative_path().generic_string() + "'";
}
} // namespace

std::filesystem::path BinaryDir()
{
    return std::filesystem::path(GetModule().GetPath()).parent_path();
}

std::wstring MediaFile(const std::wstring& name)
{
    return BinaryDir().parent_path() / L"media" / name;
}

std::filesystem::path TempDir()
{
    const wchar_t* folder = _wgetenv(L"QV_SCRATCH");
    return folder ? FromUnixPath(folder) : std::filesystem::temp_directory_path();
}

std::vector<std::byte> WithLead(Lead lead, std::vector<std::byte> file)
{
    // The vector starts out zeroed, so for Lead::Zeros it is already complete.
    std::vector<std::byte> before(300);
    if (lead == Lead::Junk)
        std::ranges::transform(NoiseBytes(before.size()), before.begin(), [](BYTE b) { return std::byte{b}; });
    if (lead == Lead::ApeTag)
    {
        // A header and a footer of version 2.000, each of 32 bytes; the size counts the footer alone.
        const auto part = [](uint8_t flags) {
            // The explicit length keeps the zero bytes, at which a plain literal would end. 23
            // bytes, the flags and 8 zeros make 32.
            std::string bytes("APETAGEX\xD0\x07\0\0\x20\0\0\0\0\0\0\0\0\0\0", 23);
            bytes += static_cast<char>(flags);
            bytes.append(8, '\0');
            return bytes;
        };
        const std::string tag = part(0xA0) + part(0x80); // Both say that a header is there, the first that it is one.
        before.resize(tag.size());
        std::ranges::transform(tag, before.begin(), [](char c) { return static_cast<std::byte>(c); });
    }
    if (lead == Lead::Id3Tag)
    {
        // Of version 2.4 with a footer: the length that the header and the footer give, 280, in bytes of seven bits.
        const std::string part("\x04\x00\x10\x00\x00\x02\x18", 7);
        // 10 + 280 + 10 bytes give 300, just the size of before, so no resize is needed. The
        // length reads 2 * 128 + 24 = 280.
        const std::string tag = "ID3" + part + std::string(280, '\0') + "3DI" + part;
        std::ranges::transform(tag, before.begin(), [](char c) { return static_cast<std::byte>(c); });
    }
    file.insert(file.begin(), before.begin(), before.end());
    return file;
}

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& file)
{
    // Opening at the end lets tellg give the size. A file that cannot be opened gives the same
    // empty result as an empty one.
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream)
        return {};
    std::vector<std::byte> bytes(static_cast<size_t>(stream.tellg()));
    stream.seekg(0).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    return bytes;
}

std::wstring WriteTempFile(const std::wstring& name, std::span<const std::byte> bytes)
{
    const std::filesystem::path file = (TempDir() / name).make_preferred();
    // The name may contain subfolders.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes with this statement, so the file is complete when its path is
    // returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    return file;
}

std::wstring FileUri(const std::wstring& path)
{
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    std::wstring uri = L"file:///";
    for (const char8_t byte : std::filesystem::path(path).generic_u8string())
    {
        // Works on UTF-8 bytes: a space becomes %20 and "ä" becomes %C3%A4. A bare % or # would be
        // read as an escape or the start of a fragment.
        if (byte > ' ' && byte < 0x80 && byte != '%' && byte != '#')
            uri += byte;
        else
            uri += {L'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
    return uri;
}

std::vector<std::byte> RunFfmpeg(const std::filesystem::path& file, const std::string& outputArguments)
{
    // Numbers the files of each run, so that a marker left by an earlier call cannot end the wait
    // of a later one.
    static int runs = 0;
    const std::wstring name = L"ffmpeg" + std::to_wstring(++runs);
    const auto script = TempDir() / (name + L".sh");
    const auto output = TempDir() / (name + L".out");
    const auto succeeded = TempDir() / (name + L".succeeded");
    const auto failed = TempDir() / (name + L".failed");
    // The shell creates a marker only after ffmpeg has ended, so the output is complete by the
    // time the marker is seen.
    std::ofstream(script, std::ios::binary)
        << "/usr/bin/ffmpeg -nostdin -loglevel error -i " << QuotedUnixPath(file) << ' ' << outputArguments << " - >"
        << QuotedUnixPath(output) << " && : >" << QuotedUnixPath(succeeded) << " || : >" << QuotedUnixPath(failed);

    // Wine starts a Unix program but gives no handle to wait on, hence the marker files.
    std::wstring command = L"Z:\\bin\\sh \"/" + script.relative_path().generic_wstring() + L'"';
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, which is why it gets a modifiable buffer.
    EXPECT_TRUE(CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    EXPECT_TRUE(WaitUntil([&] { return exists(succeeded) || exists(failed); }));
    EXPECT_TRUE(exists(succeeded)) << "ffmpeg failed on " << file;
    return ReadFileBytes(output);
}
} // namespace Support
