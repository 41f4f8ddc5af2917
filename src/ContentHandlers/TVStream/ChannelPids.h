// The elementary streams of a channel, as the TV server lists them.
#pragma once

#include "Outside/TVServer.h"

#include <span>
#include <vector>

struct ChannelPid
{
    long lPid;
    QVTVStreamType eStreamType;
};

// Appends the entries; after a failure those that could be read are there.
HRESULT ReadChannelPids(IQVTVChannelStream* pChannelStream, std::vector<ChannelPid>& pids);

// The first PID above 0 of that type, or 0.
long FirstPidOfType(std::span<const ChannelPid> pids, QVTVStreamType eStreamType);
