// An ALSA device of type "realtime" that plays to nowhere, and takes what it is given no faster than a real one plays
// it: its position moves with the monotonic clock from the moment it starts. ALSA's own null device takes everything at
// once, and a Wine whose audio renderer leaves the pace to the device then plays faster than real time. When it has
// played all that it was given, the position waits for more, as if the sound had never stopped.
//
// scripts/lib/wine.sh builds it for the architecture of the Wine that runs, and names it in the pcm_type definition of
// scripts/lib/alsa-realtime.conf, through which ALSA loads it.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <time.h>

typedef struct
{
    snd_pcm_ioplug_t io;
    double last;                // when the position last moved, in seconds of the monotonic clock
    double owed;                // frames played since then that the position does not show yet
    snd_pcm_uframes_t position; // in the ring buffer
} Device;

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static int Start(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    device->last = Now();
    device->owed = 0;
    return 0;
}

static int Stop(snd_pcm_ioplug_t* io)
{
    (void)io;
    return 0;
}

static int Prepare(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    device->position = 0; // ALSA starts counting again from here.
    return 0;
}

static snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    const double now = Now();
    device->owed += (now - device->last) * io->rate;
    device->last = now;

    const snd_pcm_uframes_t queued = snd_pcm_ioplug_hw_avail(io, io->hw_ptr, io->appl_ptr);
    snd_pcm_uframes_t played = (snd_pcm_uframes_t)(long)device->owed; // A signed conversion needs no runtime on i386.
    if (played >= queued)
    {
        played = queued;
        device->owed = 0; // Time spent waiting for more is not made up for later.
    }
    else
        device->owed -= played;
    device->position = (snd_pcm_uframes_t)((device->position + played) % io->buffer_size);
    return (snd_pcm_sframes_t)device->position;
}

static snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                                  snd_pcm_uframes_t size)
{
    (void)io, (void)areas, (void)offset;
    return (snd_pcm_sframes_t)size;
}

static int Close(snd_pcm_ioplug_t* io)
{
    close(io->poll_fd);
    free(io->private_data);
    return 0;
}

static const snd_pcm_ioplug_callback_t kCallbacks = {
    .start = Start,
    .stop = Stop,
    .prepare = Prepare,
    .pointer = Pointer,
    .transfer = Transfer,
    .close = Close,
};

static int Constrain(snd_pcm_ioplug_t* io)
{
    static const unsigned int kAccess[] = {SND_PCM_ACCESS_RW_INTERLEAVED, SND_PCM_ACCESS_RW_NONINTERLEAVED};
    static const unsigned int kFormats[] = {SND_PCM_FORMAT_U8,        SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_S24_LE,
                                            SND_PCM_FORMAT_S24_3LE,   SND_PCM_FORMAT_S32_LE, SND_PCM_FORMAT_FLOAT_LE,
                                            SND_PCM_FORMAT_FLOAT64_LE};
    int error;
    if ((error = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 2, kAccess)) < 0 ||
        (error = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 7, kFormats)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 32)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, 8000, 384000)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 20)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 128, 1 << 24)) < 0)
        return error;
    return 0;
}

SND_PCM_PLUGIN_DEFINE_FUNC(realtime)
{
    (void)root, (void)conf;
    if (stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;

    Device* device = calloc(1, sizeof(*device));
    if (!device)
        return -ENOMEM;
    device->io.version = SND_PCM_IOPLUG_VERSION;
    device->io.name = "Real-time nowhere";
    device->io.callback = &kCallbacks;
    device->io.private_data = device;
    // Always ready: whoever waits for room finds it, and the pointer says how much.
    device->io.poll_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    device->io.poll_events = POLLOUT;
    if (device->io.poll_fd < 0)
    {
        free(device);
        return -errno;
    }

    int error = snd_pcm_ioplug_create(&device->io, name, stream, mode);
    if (error < 0)
    {
        close(device->io.poll_fd);
        free(device);
        return error;
    }
    if ((error = Constrain(&device->io)) < 0)
    {
        snd_pcm_ioplug_delete(&device->io);
        return error;
    }
    *pcmp = device->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(realtime);
