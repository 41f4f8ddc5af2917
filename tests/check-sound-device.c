// Plays to the default device of ALSA_CONFIG_PATH, the scripts' sound device, and checks that it keeps time: it plays
// no faster than real time, its poll descriptor is ready only when there is the room that the writer waits for, a stall
// longer than its buffer plays the whole buffer, and a reset starts its position again. tests/check-sound-device builds
// and runs it.
#include <alsa/asoundlib.h>
#include <poll.h>
#include <stdio.h>
#include <time.h>

enum
{
    kRate = 48000,
    kChannels = 2,
    kBuffer = kRate / 10,
    kPeriod = kBuffer / 4,
};

static int failures;

#define CHECK(condition, ...)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            fprintf(stderr, "%s:%d: ", __FILE__, __LINE__);                                                            \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fputc('\n', stderr);                                                                                       \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

#define REQUIRE(call)                                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        const int error_ = (call);                                                                                     \
        if (error_ < 0)                                                                                                \
        {                                                                                                              \
            fprintf(stderr, "%s:%d: %s: %s\n", __FILE__, __LINE__, #call, snd_strerror(error_));                       \
            return 1;                                                                                                  \
        }                                                                                                              \
    } while (0)

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Whether the device's poll descriptor says there is room, within TIMEOUT milliseconds.
static int WaitForRoom(snd_pcm_t* pcm, int timeout)
{
    struct pollfd descriptors[4];
    const int count = snd_pcm_poll_descriptors(pcm, descriptors, 4);
    const double deadline = Now() + timeout / 1000.0;
    for (;;)
    {
        const int left = (int)((deadline - Now()) * 1000);
        if (poll(descriptors, count, left > 0 ? left : 0) < 0)
            return 0;
        unsigned short events = 0;
        snd_pcm_poll_descriptors_revents(pcm, descriptors, count, &events);
        if (events & POLLOUT)
            return 1;
        if (left <= 0)
            return 0;
    }
}

// Started by hand, never stopped for want of sound, and woken once AVAIL_MIN frames have room.
static int SetSoftwareParams(snd_pcm_t* pcm, snd_pcm_uframes_t avail_min)
{
    snd_pcm_sw_params_t* sw;
    snd_pcm_uframes_t boundary;
    int error;
    snd_pcm_sw_params_alloca(&sw);
    if ((error = snd_pcm_sw_params_current(pcm, sw)) < 0 ||
        (error = snd_pcm_sw_params_get_boundary(sw, &boundary)) < 0 ||
        (error = snd_pcm_sw_params_set_start_threshold(pcm, sw, boundary)) < 0 ||
        (error = snd_pcm_sw_params_set_stop_threshold(pcm, sw, boundary)) < 0 ||
        (error = snd_pcm_sw_params_set_avail_min(pcm, sw, avail_min)) < 0)
        return error;
    return snd_pcm_sw_params(pcm, sw);
}

static snd_pcm_sframes_t Avail(snd_pcm_t* pcm)
{
    return snd_pcm_avail_update(pcm);
}

// Fills the buffer with silence; how many frames went in.
static snd_pcm_sframes_t Fill(snd_pcm_t* pcm)
{
    static short silence[kBuffer * kChannels];
    const snd_pcm_sframes_t room = Avail(pcm);
    return room < 0 ? room : snd_pcm_writei(pcm, silence, room);
}

int main(void)
{
    snd_pcm_t* pcm;
    REQUIRE(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0));

    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    REQUIRE(snd_pcm_hw_params_any(pcm, hw));
    REQUIRE(snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED));
    REQUIRE(snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE));
    REQUIRE(snd_pcm_hw_params_set_channels(pcm, hw, kChannels));
    REQUIRE(snd_pcm_hw_params_set_rate(pcm, hw, kRate, 0));
    REQUIRE(snd_pcm_hw_params_set_period_size(pcm, hw, kPeriod, 0));
    REQUIRE(snd_pcm_hw_params_set_buffer_size(pcm, hw, kBuffer));
    REQUIRE(snd_pcm_hw_params(pcm, hw));

    REQUIRE(SetSoftwareParams(pcm, kPeriod));
    REQUIRE(snd_pcm_prepare(pcm));

    CHECK(WaitForRoom(pcm, 0), "An empty buffer has no room");
    CHECK(Fill(pcm) == kBuffer, "The buffer does not take %d frames", kBuffer);
    CHECK(!WaitForRoom(pcm, 100), "A full buffer that does not play has room");

    double start = Now();
    REQUIRE(snd_pcm_start(pcm));
    CHECK(WaitForRoom(pcm, 10000), "The device never makes room");
    CHECK(Now() - start >= (double)kPeriod / kRate, "A period played in %.3f s", Now() - start);
    CHECK(Avail(pcm) >= kPeriod, "The poll descriptor was ready with room for %ld frames", (long)Avail(pcm));

    // Then the player stalls, for longer than the buffer lasts: all of it has played.
    CHECK(Fill(pcm) > 0, "The buffer takes nothing");
    const struct timespec stall = {0, 250 * 1000 * 1000};
    nanosleep(&stall, NULL);
    CHECK(Avail(pcm) == kBuffer, "After a stall longer than the buffer, %ld of %d frames are free", (long)Avail(pcm),
          kBuffer);

    // A reset in the middle of the buffer: nothing is left to play, and the buffer plays on from there.
    CHECK(Fill(pcm) == kBuffer, "The buffer does not take %d frames again", kBuffer);
    CHECK(WaitForRoom(pcm, 10000), "The device never makes room again");
    REQUIRE(snd_pcm_reset(pcm));
    snd_pcm_sframes_t delay = -1;
    CHECK(Avail(pcm) == kBuffer, "After a reset, %ld of %d frames are free", (long)Avail(pcm), kBuffer);
    CHECK(snd_pcm_delay(pcm, &delay) == 0 && delay == 0, "After a reset, the delay is %ld frames", (long)delay);
    start = Now();
    CHECK(Fill(pcm) == kBuffer, "After a reset, the buffer does not take %d frames", kBuffer);
    CHECK(WaitForRoom(pcm, 10000), "After a reset, the device never makes room");
    CHECK(Now() - start >= (double)kPeriod / kRate, "After a reset, a period played in %.3f s", Now() - start);

    // A writer that waits for more room than a period is not woken before it has that much, or it would spin.
    enum
    {
        kAvailMin = 3 * kPeriod
    };
    REQUIRE(SetSoftwareParams(pcm, kAvailMin));
    CHECK(Fill(pcm) > 0, "The buffer takes nothing after avail_min changed");
    CHECK(WaitForRoom(pcm, 10000), "With avail_min at %d frames, the device never makes room", kAvailMin);
    CHECK(Avail(pcm) >= kAvailMin, "With avail_min at %d frames, the poll descriptor was ready with room for %ld",
          kAvailMin, (long)Avail(pcm));

    snd_pcm_close(pcm);
    if (failures)
        fprintf(stderr, "%d checks of the sound device failed\n", failures);
    return failures != 0;
}
