/*
 * Checks SoundManager by reading what its audio sources recorded. It keeps two child nodes under
 * main_, one for music and one for effects, and adds extra sources to the effect node, tracking
 * them in a list. The volumes are static and outlast a test, so SetUp puts them back to 1; it also
 * registers the "sound" bundle, from which the play calls load their clips.
 */
#include "ResourceFixture.h"
#include "startup/SoundManager.h"

using engine::AudioSource;
using hostcore::SoundManager;
using RM = hostcore::ResourceManager;

namespace {

class SoundManagerTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    SoundManager::_volume = 1;
    SoundManager::_effectVolume = 1;
    RM::AddBundle("sound.u3d", Bundle("sound", {{"bgm.wav", Wav(500)}, {"hit.wav", Wav(20)}}), false);
  }
  int ChildrenNamed(const std::string& name) const {
    int n = 0;
    // The comparison adds 0 or 1, and a destroyed node that is still listed does not count.
    for (engine::Node* c : main_->children()) n += c->name() == name && !c->isDestroyed();
    return n;
  }
};

}  // namespace

TEST_F(SoundManagerTest, FirstCallMakesTwoNodesUnderMainAndAgainWhenDestroyed) {
  SoundManager::SetSoundVolume(1);
  SoundManager::PlaySound("hit", 1, "sound");
  EXPECT_EQ(main_->childCount(), 2);
  EXPECT_EQ(ChildrenNamed("musicAudio"), 1);
  EXPECT_EQ(ChildrenNamed("effectAudio"), 1);
  engine::Object::DestroyImmediate(main_->FindChild("effectAudio"));
  // A call that concerns only the music also restores the missing effect node, and it leaves the
  // existing music node alone rather than adding a second.
  SoundManager::SetBackMusicVolume(0.3f);
  EXPECT_EQ(ChildrenNamed("effectAudio"), 1);
  EXPECT_EQ(ChildrenNamed("musicAudio"), 1);
  EXPECT_NE(SoundManager::effectSource(), nullptr);
}

TEST_F(SoundManagerTest, BackSoundPlaysLoopingAtTheMusicVolumeAndStopsOnFalse) {
  SoundManager::PlayBacksound("bgm", false, "sound");  // no music yet: nothing
  AudioSource* music = SoundManager::musicSource();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->plays().empty());
  SoundManager::SetBackMusicVolume(0.4f);
  SoundManager::PlayBacksound("bgm", true, "sound");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_EQ(music->clip()->name(), "bgm");
  EXPECT_FLOAT_EQ(music->plays().back().volume, 0.4f);
  SoundManager::PlayBacksound("bgm", false, "sound");
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->clip(), nullptr);
  // A missing clip is set (null) and started all the same: nothing plays.
  SoundManager::PlayBacksound("none", true, "sound");
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, OneShotsUseTheVolumeScaleAndMissingClipsAreSilent) {
  SoundManager::SetSoundVolume(0.5f);
  SoundManager::PlaySound("hit", 0.8f, "sound");
  SoundManager::PlaySound("hit", 1.f, "sound");
  SoundManager::PlaySound("none", 1.f, "sound");
  AudioSource* fx = SoundManager::effectSource();
  ASSERT_EQ(fx->plays().size(), 2u);
  // The recorded volume is the source's volume times the call's scale: 0.5 * 0.8 = 0.4. The
  // missing clip adds no record, hence two plays for three calls.
  EXPECT_FLOAT_EQ(fx->plays()[0].volume, 0.4f);
  EXPECT_TRUE(fx->plays()[0].oneShot);
  EXPECT_EQ(fx->oneShotsPlaying(), 2);
}

TEST_F(SoundManagerTest, SoundVolumeReachesLiveExtraSourcesNotLaterOnes) {
  AudioSource* a = SoundManager::PlayExtendSound("hit", 0.9f, "sound");
  AudioSource* b = SoundManager::PlayExtendSound("hit", 0.9f, "sound");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->isPlaying());  // the caller starts it
  EXPECT_EQ(a->node(), main_->FindChild("effectAudio"));
  // The new volume replaces each source's own instead of scaling it: both end at 0.5, not at 0.9 *
  // 0.5 = 0.45. A source made afterwards starts from the volume passed to it.
  SoundManager::SetSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(SoundManager::effectSource()->volume(), 0.5f);
  EXPECT_FLOAT_EQ(a->volume(), 0.5f);
  EXPECT_FLOAT_EQ(b->volume(), 0.5f);
  AudioSource* later = SoundManager::PlayExtendSound("hit", 1.f, "sound");
  EXPECT_FLOAT_EQ(later->volume(), 1.f);
  EXPECT_EQ(SoundManager::PlayExtendSound("none", 1.f, "sound"), nullptr);
}

TEST_F(SoundManagerTest, StopExtendSoundDestroysOnlyItsOwnSources) {
  AudioSource* own = SoundManager::PlayExtendSound("hit", 1.f, "sound");
  engine::Node* other = engine::Node::New("Other");
  AudioSource* foreign = other->AddComponent<AudioSource>();
  // Handles can be asked whether their object still exists, which a raw pointer cannot tell after
  // the frame below.
  engine::Handle<AudioSource> ownHandle(own), foreignHandle(foreign);
  // This source was not made by PlayExtendSound, so it is not in the list and must survive.
  SoundManager::StopExtendSound(foreign);
  SoundManager::StopExtendSound(nullptr);
  SoundManager::StopExtendSound(own);
  SoundManager::StopExtendSound(own);  // already stopped: nothing
  Step();
  EXPECT_FALSE(ownHandle);
  EXPECT_TRUE(foreignHandle);
  EXPECT_TRUE(SoundManager::extraSources().empty());
}

TEST_F(SoundManagerTest, DestroyedSourcesAreSkippedAndForgotten) {
  AudioSource* a = SoundManager::PlayExtendSound("hit", 1.f, "sound");
  AudioSource* b = SoundManager::PlayExtendSound("hit", 1.f, "sound");
  // Destroying the source directly bypasses StopExtendSound, so its list entry is left dead. The
  // volume call has to skip that entry and drop it, leaving only b.
  engine::Object::DestroyImmediate(a);
  SoundManager::SetSoundVolume(0.2f);
  EXPECT_FLOAT_EQ(b->volume(), 0.2f);
  EXPECT_EQ(SoundManager::extraSources(), std::vector<AudioSource*>{b});
  // With the effect node gone, its extra sources go too; the new node starts empty.
  engine::Object::DestroyImmediate(main_->FindChild("effectAudio"));
  SoundManager::SetSoundVolume(0.3f);
  EXPECT_TRUE(SoundManager::extraSources().empty());
  EXPECT_FLOAT_EQ(SoundManager::effectSource()->volume(), 0.3f);
}
