/*
 * Runs the send time search over the input through a read callback, and requires a whole send time
 * at any offset reported for repair.
 */
#include "Fuzzer.h"
#include "Helper/Asf/AsfSendTime.h"

void Fuzz(ByteSpan input)
{
    const Asf::SendTimeSearch search = Asf::FindSendTime([&](uint64_t offset, std::span<std::byte> buffer) {
        ByteReader reader(input);
        std::ranges::copy(reader.Skip(offset).Bytes(buffer.size()), buffer.begin());
        return reader.Ok();
    });
    if (search.verdict == Asf::Verdict::NeedsRepair)
        Require(ByteReader(input).Skip(search.offset).Skip(Asf::kSendTimeSize).Ok());
}
