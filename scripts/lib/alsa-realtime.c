// An ALSA device of type "realtime" that plays to nowhere, and takes what it is given no faster than a real one plays
// it: its position moves with the monotonic clock from the moment it starts. ALSA's own null device takes everything at
// once, and a Wine whose audio renderer leaves the pace to the device then plays faster than real time. When it has
// played all that it was given, the position waits for more, as if the sound had never stopped. Its poll descriptor, a
// timer, is ready once the writer's avail_min frames have room, a period unless the writer sets another.
// tests/check-sound-device holds it to this.
//
// scripts/lib/sound.sh builds it for the architecture of the Wine that runs, and names it in the pcm_type definition of
// scripts/lib/alsa-realtime.conf, through which ALSA loads it.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <sys/timerfd.h>
#include <time.h>

typedef struct
{
    snd_pcm_ioplug_t io;
    int running;
    double last;                 // when the position last moved, in seconds of the monotonic clock
    double owed;                 // frames played since then that the position does not show yet
    snd_pcm_uframes_t boundary;  // where ALSA's positions wrap
    snd_pcm_uframes_t avail_min; // the room for which the writer waits
} Device;

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static snd_pcm_uframes_t Queued(const snd_pcm_ioplug_t* io)
{
    return snd_pcm_ioplug_hw_avail(io, io->hw_ptr, io->appl_ptr);
}

// Sets OWED to the frames of play time owed at NOW, and gives how many of the QUEUED frames they have played.
static snd_pcm_uframes_t Played(const Device* device, double now, snd_pcm_uframes_t queued, double* owed)
{
    *owed = device->running ? device->owed + (now - device->last) * device->io.rate : 0;
    // A signed conversion needs no runtime on i386.
    return *owed >= queued ? queued : (snd_pcm_uframes_t)(long)*owed;
}

// How many of QUEUED frames are to play before the poll descriptor is ready: until avail_min frames have room, or
// while draining, until all has played. A writer that is woken with less room than it asked for waits again at once.
static double Wanted(const Device* device, snd_pcm_uframes_t queued)
{
    const snd_pcm_ioplug_t* io = &device->io;
    return io->state == SND_PCM_STATE_DRAINING ? (double)queued : (double)queued + device->avail_min - io->buffer_size;
}

// The poll descriptor is a timer, set for the moment that it is to be ready, with QUEUED frames still to play.
static void Arm(Device* device, snd_pcm_uframes_t queued)
{
    const snd_pcm_ioplug_t* io = &device->io;
    const double wanted = Wanted(device, queued);
    struct itimerspec timer = {{0, 0}, {0, 0}}; // never
    if (wanted <= 0)
        timer.it_value.tv_nsec = 1; // long past
    else if (device->running)
    {
        const double when = device->last + (wanted - device->owed) / io->rate + 1e-6;
        timer.it_value.tv_sec = (time_t)when;
        timer.it_value.tv_nsec = (long)((when - (double)timer.it_value.tv_sec) * 1e9);
    }
    timerfd_settime(io->poll_fd, TFD_TIMER_ABSTIME, &timer, NULL); // Setting it clears what it has shown.
}

static int Start(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    device->running = 1;
    device->last = Now();
    device->owed = 0;
    Arm(device, Queued(io));
    return 0;
}

static int Stop(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    device->running = 0;
    Arm(device, Queued(io));
    return 0;
}

static int Prepare(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    device->running = 0;
    Arm(device, 0); // ALSA starts counting again from nothing queued, as after a reset.
    return 0;
}

static int SwParams(snd_pcm_ioplug_t* io, snd_pcm_sw_params_t* params)
{
    Device* device = io->private_data;
    int error;
    if ((error = snd_pcm_sw_params_get_boundary(params, &device->boundary)) < 0 ||
        (error = snd_pcm_sw_params_get_avail_min(params, &device->avail_min)) < 0)
        return error;
    Arm(device, Queued(io));
    return 0;
}

// The position counts what has been played since ALSA last set it to nothing, at a prepare or a reset, and wraps where
// ALSA's own does: wrapped at the buffer's end, a whole buffer's time between two reads would read as nothing played.
static snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io)
{
    Device* device = io->private_data;
    const double now = Now();
    const snd_pcm_uframes_t queued = Queued(io);
    const snd_pcm_uframes_t played = Played(device, now, queued, &device->owed);
    if (played == queued)
        device->owed = 0; // Time spent waiting for more is not made up for later.
    else
        device->owed -= played;
    device->last = now;
    Arm(device, queued - played);
    return (snd_pcm_sframes_t)((io->hw_ptr + played) % device->boundary);
}

static int PollRevents(snd_pcm_ioplug_t* io, struct pollfd* descriptors, unsigned int count, unsigned short* events)
{
    Device* device = io->private_data;
    *events = 0;
    if (count != 1 || !(descriptors->revents & POLLIN))
        return 0;
    // A timer a little ahead of the position is set again for the rest.
    const snd_pcm_uframes_t queued = Queued(io);
    double owed;
    if (Played(device, Now(), queued, &owed) >= Wanted(device, queued))
        *events = POLLOUT;
    else
        Arm(device, queued);
    return 0;
}

static snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                                  snd_pcm_uframes_t size)
{
    (void)areas, (void)offset;
    Arm(io->private_data, Queued(io) + size); // ALSA counts them in once they are taken.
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
    .sw_params = SwParams,
    .pointer = Pointer,
    .poll_revents = PollRevents,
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
    device->io.flags = SND_PCM_IOPLUG_FLAG_BOUNDARY_WA;
    device->io.poll_fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    device->io.poll_events = POLLIN;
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
