/*
 * Owns the sources through which the game sounds: one for effects, one that loops music, and a
 * pool of segment players for stretches of a clip. One player, gameSource, is taken from the pool
 * at the start and kept for the song; PlaySegment borrows others and gives them back when their
 * stretch ends. Players in use stand in activePlayers, through which mute, volume and StopSound
 * reach them.
 */
#include "games/quillon/audio/AudioManager.h"

#include "framework/resources/AssetPackageManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "platform/engine/assets/AssetRequest.h"

namespace QuillonApp {

void AudioManager::OnCreate() {
    MonoSingle::OnCreate();
    soundSource = Host().AddComponent<AudioSource>();
    musicSource = Host().AddComponent<AudioSource>();
    musicSource->SetLoop(true);
    // Comes after soundSource is made, because GetSegmentPlayer copies its mute setting. This
    // player is never given back, so it stays in activePlayers.
    gameSource = GetSegmentPlayer();
    Player().SettingData.AudioMute.Subscribe({this, [this](bool mute) {
                                                  SetMusicMute(mute);
                                                  SetSoundMute(mute);
                                              }});
    StartRoutine(LoadFlyArrive());
}

// Until the clip is there, flyArriveAudio is null and PlayFlyArriveSound stays silent.
Task<> AudioManager::LoadFlyArrive() {
    const auto request = AssetPackageManager::LoadAssetAsync(Sounds::kFlyArrive);
    if (!request) co_return;
    co_await request;
    flyArriveAudio = request->Asset<AudioClip>();
}

void AudioManager::PlaySegmentClip(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion) {
    gameSource->SetEnabled(true);
    gameSource->PlayClip(clip, startMs, endMs, std::move(completion));
}

void AudioManager::PlaySegment(const Ref<AudioClip>& clip, int startMs, int endMs, Action completion) {
    const auto player = GetSegmentPlayer();
    player->PlayClip(clip, startMs, endMs, {this, [this, player, completion] {
                                                // The player is back in the pool before the
                                                // completion runs, so a stretch started there can
                                                // reuse it.
                                                ReturnSegmentPlayer(player);
                                                completion();
                                            }});
    // Without a clip PlayClip never runs the completion, so the player has to be given back here.
    if (!clip) ReturnSegmentPlayer(player);
}

Ref<AudioSegmentPlayer> AudioManager::GetSegmentPlayer() {
    if (idlePlayers.empty()) idlePlayers.push_back(AudioSegmentPlayer::CreateSegmentPlayer(GetTransform()));
    const auto player = idlePlayers.front();
    idlePlayers.pop_front();
    player->SetEnabled(true);
    // An idle player misses changes of the mute setting, because SetSoundMute reaches active ones
    // only.
    player->SetMute(SoundMute());
    player->GetAudioSource()->SetVolume(SoundVolume());
    return activePlayers.emplace_back(player);
}

void AudioManager::ReturnSegmentPlayer(const Ref<AudioSegmentPlayer>& player) {
    player->StopPlay();
    player->SetEnabled(false);
    idlePlayers.push_back(player);
    std::erase(activePlayers, player);
}

void AudioManager::PlaySound(const std::string& assetName) {
    StartRoutine(LoadAndPlay(assetName));
}

// The name is taken by value because the routine goes on after its caller has returned.
Task<> AudioManager::LoadAndPlay(std::string assetName) {
    const auto request = AssetPackageManager::LoadAssetAsync(assetName);
    if (!request) co_return;
    co_await request;
    if (const auto clip = request->Asset<AudioClip>()) {
        PlaySound(clip);
        // The request is held for the length of the clip, so that the asset isn't released while
        // it still sounds.
        co_await WaitRealtime(clip->Length());
    }
    request->Release();
}

void AudioManager::PlaySound(const Ref<AudioClip>& clip) {
    if (clip) soundSource->PlayOneShot(clip);
}

void AudioManager::PlayFlyArriveSound() {
    PlaySound(flyArriveAudio);
}

void AudioManager::StopSound() {
    soundSource->Stop();
    // Walks over a copy, because ReturnSegmentPlayer erases from activePlayers. The song's player
    // is only stopped, since gameSource must remain usable.
    for (const auto& player : std::vector(activePlayers))
        player == gameSource ? player->StopPlay() : ReturnSegmentPlayer(player);
}

void AudioManager::StopMusic() {
    musicSource->Stop();
}

void AudioManager::StopGameMusic() {
    gameSource->StopPlay();
}

void AudioManager::StopAll() {
    StopMusic();
    StopSound();
}

void AudioManager::SetSoundMute(bool mute) {
    soundSource->SetMute(mute);
    for (const auto& player : activePlayers) player->SetMute(mute);
}

void AudioManager::SetSoundVolume(float volume) {
    soundSource->SetVolume(volume);
    for (const auto& player : activePlayers) player->GetAudioSource()->SetVolume(volume);
}

void AudioManager::OnAppPause(bool paused) {
    // Segment players are created under this object's transform, so the search finds their sources
    // as well.
    for (const auto& source : Host().GetComponentsInChildren<AudioSource>())
        paused ? source->Pause() : source->Resume();
}

void AudioManager::Dispose() {
    StopAll();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
