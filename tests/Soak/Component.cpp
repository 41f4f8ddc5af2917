/*
 * Drives the component through its COM interfaces for the soak. The constructor opens the medium,
 * fetches the interfaces and starts playback; the random calls then go straight to those
 * interfaces. Unlike BareGraph it takes no lock, so calls from several threads, and Close among
 * them, can meet inside the component. Failures throw while opening and closing, but the results
 * of the random calls are dropped.
 */
#include "Soak/Subject.h"

#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "Support/FakeTvDecoders.h"
#include "Support/Media.h"
#include "Support/Player.h"

using namespace Support;

namespace Soak
{
namespace
{
class Component : public Subject
{
public:
    Component(const Scene& scene, HWND hWnd) : m_shutsDownAtOnce(scene.shutsDownAtOnce)
    {
        const auto pRenderer = m_player.Settings<IQVPCSAVideoRendererSelection>();
        Require(pRenderer->put_UseWindowlessMode(ToVariantBool(scene.windowless)), "Choosing the window mode");
        if (scene.medium == Medium::Tv)
        {
            m_tvDecoders.emplace();
            Require(m_player.Open(TvSource(), hWnd), "Opening");
            Require(Tune(m_player, FakeChannelStream::FromMedia(scene.pszFile)), "Tuning");
        }
        else
        {
            Require(m_player.Open(MediaFile(scene.pszFile), hWnd), "Opening");
        }

        m_pPlayback = m_player.Control<IQVPCRTPlayback>();
        m_pSeeking = m_player.Control<IQVPCRTSeeking>();
        m_pSpeed = m_player.Control<IQVPCRTPlaybackSpeed>();
        // Sound alone leaves both pointers null, which Resize checks. They are not changed after
        // construction, so the threads can read them without a lock.
        if (scene.medium != Medium::Audio)
        {
            m_pWindow = m_player.Control<IQVPCRTVideoWindow>();
            m_pDisplay = m_player.Control<IQVPCRTDisplayControl>();
        }
        Require(m_pPlayback->Play(), "Playing");
    }

    void Play(double) override { m_pPlayback->Play(); }
    void Pause(double) override { m_pPlayback->Pause(); }
    void Stop(double) override { m_pPlayback->Stop(); }
    void Seek(double amount) override { m_pSeeking->Seek(PositionFor(amount), nullptr); }

    void SetSpeed(double amount) override
    {
        // 1.0 fills two of the seven entries, which weights the draw towards normal speed.
        constexpr double kSpeeds[] = {1.0, 1.0, 0.5, 1.5, 2.0, 8.0, -2.0};
        m_pSpeed->SetPlaybackSpeed(Pick(kSpeeds, amount));
    }

    void Resize(double amount) override
    {
        if (!m_pWindow)
            return;
        const RECT area = AreaFor(amount);
        m_pWindow->SetDestinationRect(0, 0, area.right, area.bottom);
        m_pDisplay->ResizeWindow();
        m_pDisplay->Repaint();
    }

    void ChangeSetting(double amount) override
    {
        // Main draws amounts from 0 up to but not including 1. An amount of 0.1 sets the volume to
        // 0.1 and mutes; 0.5 sets 0.5 and unmutes.
        m_pAudio->put_Volume(amount);
        m_pAudio->put_Mute(ToVariantBool(amount < 0.2));
        m_pColor->put_Brightness(amount);
    }

    void Query(double) override
    {
        LONGLONG llTime = 0;
        m_pSeeking->GetCurrentPosition(&llTime);
        m_pSeeking->GetDuration(&llTime);
        // Asks for the interface anew each time; the variant releases it on return.
        CComVariant control;
        m_player.Playback()->RequestRuntimeControlInterface(IID_IQVPCRTPlayback, &control);
    }

    void Close() override
    {
        // Covers both ways to end, since the scene picks between a direct Shutdown and the
        // player's own Close.
        Require(m_shutsDownAtOnce ? m_player.Playback()->Shutdown() : m_player.Close(), "Closing");
    }

private:
    const bool m_shutsDownAtOnce;
    // Stands before m_player so that it is destroyed after it. Empty unless the medium is TV.
    std::optional<FakeTvDecoders> m_tvDecoders;
    Player m_player;
    // Members are initialized in the order of declaration, so these two must stay below m_player.
    // They are fetched before the constructor's body opens the medium.
    const CComPtr<IQVPCSABasicAudio> m_pAudio = m_player.Settings<IQVPCSABasicAudio>();
    const CComPtr<IQVPCSAColorControl> m_pColor = m_player.Settings<IQVPCSAColorControl>();
    CComPtr<IQVPCRTPlayback> m_pPlayback;
    CComPtr<IQVPCRTSeeking> m_pSeeking;
    CComPtr<IQVPCRTPlaybackSpeed> m_pSpeed;
    CComPtr<IQVPCRTVideoWindow> m_pWindow;
    CComPtr<IQVPCRTDisplayControl> m_pDisplay;
};
} // namespace

std::unique_ptr<Subject> OpenInComponent(const Scene& scene, HWND hWnd)
{
    return std::make_unique<Component>(scene, hWnd);
}
} // namespace Soak
