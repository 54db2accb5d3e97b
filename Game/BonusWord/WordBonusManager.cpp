#include "Game/BonusWord/WordBonusManager.h"

#include <algorithm>

#include "Game/GameConfig.h"
#include "Game/GameHookLog.h"
#include "Game/SoundManager.h"
#include "ServiceKits/CryptoPlayerPrefs.h"

VU2RID_DESCRIBE(Game::WordBonusManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(collected);
    VU2RID_FIELD(words);
    VU2RID_FIELD(letters);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(HideAllLetters);
    VU2RID_METHOD(SpawnBonusLetter);
    VU2RID_METHOD(OnCollectLetter);
    VU2RID_METHOD(ResetBonus);
}

VU2RID_DESCRIBE(Game::WordBonusUI)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(lettersOn);
    VU2RID_FIELD(lettersOff);
    VU2RID_PRIVATE_FIELD(anim);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(AllLettersOff);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
}

namespace Game
{
    ZuvevEngine::ObjectRef<WordBonusManager> WordBonusManager::instance;
    ZuvevEngine::ObjectRef<WordBonusUI> WordBonusUI::instance;

    namespace
    {
        System::String* Key(const char* key) { return Vu2Rid::NewString(key); }
    }

    // ---------------------------------------------------------- WordBonusManager

    void WordBonusManager::Awake()
    {
        instance = this;
        // A stored count outside the word (a damaged or tampered store) would
        // index past the letters; words only ever grows from 0.
        collected = std::clamp(CryptoPlayerPrefs::GetInt(Key(PreferenceKeys::kBonusCollected), 0), 0, kBonusWordLength);
        words = std::max(CryptoPlayerPrefs::GetInt(Key(PreferenceKeys::kBonusWords), 0), 0);
    }

    void WordBonusManager::OnGameInit()
    {
        NoteHook("WordBonusManager.OnGameInit");
        HideAllLetters();
    }

    void WordBonusManager::OnGameStart() { NoteHook("WordBonusManager.OnGameStart"); }

    void WordBonusManager::OnGameOver()
    {
        NoteHook("WordBonusManager.OnGameOver");
        CryptoPlayerPrefs::SetInt(Key(PreferenceKeys::kBonusCollected), collected);
        CryptoPlayerPrefs::Save();
    }

    void WordBonusManager::HideAllLetters()
    {
        for (uintptr_t i = 0; i < letters.Length(); ++i)
        {
            BonusLetter* letter = letters[i];
            letter->isActive = false;
            letter->visual->set_localScale(ZuvevEngine::Vector3::get_one());
            letter->tr->set_position(ZuvevEngine::Vector3(kParkedLetterX, kParkedLetterY, 0.0F));
        }
    }

    void WordBonusManager::SpawnBonusLetter(ZuvevEngine::Transform* anchor)
    {
        if (collected > kBonusWordLength - 1)
            return;
        if (anchor == nullptr)
            Vu2Rid::RaiseNullReference();
        BonusLetter* letter = letters[uintptr_t(collected)];
        letter->isActive = true;
        letter->isCollectPlayed = false;
        letter->letterCollider->set_enabled(true);
        letter->visual->set_localScale(ZuvevEngine::Vector3::get_one());
        letter->tr->set_position(anchor->get_position());
    }

    void WordBonusManager::OnCollectLetter(BonusLetter* letter)
    {
        // A bonus-letter-tagged trigger without a letter is a scene error.
        if (letter == nullptr)
            Vu2Rid::RaiseNullReference();
        if (!letter->isActive)
            return;
        SoundManager::instance->PlayBonusLetter();
        letter->isActive = false;
        letter->letterCollider->set_enabled(false);
        letter->DoCollectAnimation();
        collected = letter->letterIndex + 1;
        WordBonusUI::instance->Show(letter->letterIndex);
    }

    void WordBonusManager::ResetBonus()
    {
        collected = 0;
        ++words;
        CryptoPlayerPrefs::SetInt(Key(PreferenceKeys::kBonusWords), words);
        CryptoPlayerPrefs::SetInt(Key(PreferenceKeys::kBonusCollected), collected);
        CryptoPlayerPrefs::Save();
    }

    // --------------------------------------------------------------- WordBonusUI

    void WordBonusUI::Awake()
    {
        instance = this;
        anim = GetComponent<ZuvevEngine::Animation>();
        AllLettersOff();
    }

    void WordBonusUI::AllLettersOff()
    {
        for (uintptr_t i = 0; i < uintptr_t(kBonusWordLength); ++i)
        {
            lettersOn[i]->SetActive(false);
            lettersOff[i]->SetActive(true);
        }
    }

    void WordBonusUI::Show(int32_t index)
    {
        CancelInvoke();
        for (int32_t i = 0; i < kBonusWordLength; ++i)
        {
            lettersOn[uintptr_t(i)]->SetActive(i <= index);
            lettersOff[uintptr_t(i)]->SetActive(i > index);
        }
        anim->Play(Vu2Rid::NewString(kShowClip));
        Invoke(Vu2Rid::NewString("Hide"), kHideDelay);
    }

    void WordBonusUI::Hide() { anim->Play(Vu2Rid::NewString(kHideClip)); }

    void RegisterBonusWordClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BonusLetter>(image, nameSpace, "BonusLetter");
        Vu2Rid::RegisterClass<WordBonusManager>(image, nameSpace, "WordBonusManager");
        Vu2Rid::RegisterClass<WordBonusUI>(image, nameSpace, "WordBonusUI");
    }
}
