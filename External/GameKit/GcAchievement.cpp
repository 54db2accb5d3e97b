#include "External/GameKit/GcAchievement.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "External/GameKit/GameKitClasses.h"
#include "Runtime/Logging/LogAssert.h"

namespace GameCenter
{
    namespace
    {
        struct AchievementCache
        {
            std::mutex mutex;
            bool loaded = false;
            std::map<std::string, double> percent;
            bool showBanner = false;
        };
        AchievementCache& Cache()
        {
            static AchievementCache* const s_Cache = new AchievementCache();
            return *s_Cache;
        }

        void FillCache(const std::vector<gk::AchievementPtr>& achievements)
        {
            AchievementCache& cache = Cache();
            std::lock_guard<std::mutex> lock(cache.mutex);
            cache.percent.clear();
            for (const gk::AchievementPtr& achievement : achievements)
                cache.percent[achievement->identifier] = achievement->percentComplete;
            cache.loaded = true;
        }

        AchievementRecord ToRecord(const gk::GKAchievement& achievement)
        {
            return AchievementRecord{ achievement.identifier, achievement.percentComplete, achievement.completed, achievement.hidden,
                                      achievement.lastReportedDate };
        }

        void ReportWithCache(const std::string& identifier, double progress)
        {
            bool showBanner;
            {
                AchievementCache& cache = Cache();
                std::lock_guard<std::mutex> lock(cache.mutex);
                auto known = cache.percent.find(identifier);
                if (known != cache.percent.end() && (known->second >= 100.0 || known->second >= progress))
                {
                    TriggerCallbackOnMainThread("ProgressCallbackWrapper", 0);
                    return;
                }
                showBanner = cache.showBanner;
            }
            std::shared_ptr<gk::GKAchievement> achievement = MakeGameKitObject<gk::GKAchievement>(QueryGKAchievementClass());
            achievement->identifier = identifier;
            achievement->percentComplete = progress;
            achievement->showsCompletionBanner = showBanner;
            gk::GKAchievement::reportAchievements({ achievement }, [identifier, progress](gk::ErrorPtr error) {
                if (error == nullptr)
                {
                    // Raised only once sent, so a failed report can be retried.
                    AchievementCache& cache = Cache();
                    std::lock_guard<std::mutex> lock(cache.mutex);
                    double& kept = cache.percent[identifier];
                    kept = std::max(kept, progress);
                }
                TriggerCallbackOnMainThread("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
            });
        }

        struct DescriptionsPass
        {
            std::mutex mutex;
            std::vector<AchievementDescriptionRecord> descriptions;
            size_t remaining = 0;
        };

        // The view shown now (one at a time), main thread.
        std::unique_ptr<gk::GKGameCenterViewController>& ShownView()
        {
            static std::unique_ptr<gk::GKGameCenterViewController> s_View;
            return s_View;
        }
    }

    void GcAchievement::LoadAchievements()
    {
        JournalGameCenterCall("LoadAchievements");
        if (QueryGKAchievementClass() == nullptr)
            return;
        gk::GKAchievement::loadAchievementsWithCompletionHandler([](std::vector<gk::AchievementPtr> achievements, gk::ErrorPtr error) {
            std::vector<AchievementRecord> records;
            if (error != nullptr)
                printf_console("Failed to load achievements %s\n", error->description.c_str());
            else
            {
                FillCache(achievements);
                for (const gk::AchievementPtr& achievement : achievements)
                    records.push_back(ToRecord(*achievement));
            }
            TriggerDeliveryOnMainThread(MakeAchievementsDelivery(std::move(records)));
        });
    }

    void GcAchievement::ReportProgress(const std::string& identifier, double progress)
    {
        char percent[32];
        std::snprintf(percent, sizeof(percent), "%g", progress);
        JournalGameCenterCall("ReportProgress", identifier + ", " + percent);
        if (QueryGKAchievementClass() == nullptr)
            return;
        bool loaded;
        {
            AchievementCache& cache = Cache();
            std::lock_guard<std::mutex> lock(cache.mutex);
            loaded = cache.loaded;
        }
        if (loaded)
        {
            ReportWithCache(identifier, progress);
            return;
        }
        gk::GKAchievement::loadAchievementsWithCompletionHandler(
            [identifier, progress](std::vector<gk::AchievementPtr> achievements, gk::ErrorPtr error) {
                if (error != nullptr)
                {
                    // Without the player's achievements the report cannot be judged: it fails.
                    printf_console("Failed to load achievements %s\n", error->description.c_str());
                    TriggerCallbackOnMainThread("ProgressCallbackWrapper", 0);
                    return;
                }
                {
                    AchievementCache& cache = Cache();
                    std::unique_lock<std::mutex> lock(cache.mutex);
                    bool already = cache.loaded;
                    lock.unlock();
                    if (!already)
                        FillCache(achievements);
                }
                ReportWithCache(identifier, progress);
            });
    }

    void GcAchievement::ResetAllAchievements()
    {
        JournalGameCenterCall("ResetAllAchievements");
        if (QueryGKAchievementClass() == nullptr)
            return;
        gk::GKAchievement::resetAchievementsWithCompletionHandler([](gk::ErrorPtr error) {
            if (error == nullptr)
            {
                // Reset achievements can be earned again.
                AchievementCache& cache = Cache();
                std::lock_guard<std::mutex> lock(cache.mutex);
                cache.percent.clear();
            }
            TriggerCallbackOnMainThread("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
        });
    }

    void GcAchievement::ShowDefaultAchievementBanner(bool show)
    {
        JournalGameCenterCall("ShowDefaultAchievementBanner", show ? "true" : "false");
        AchievementCache& cache = Cache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.showBanner = show;
    }

    void ResetAchievementsForTests()
    {
        AchievementCache& cache = Cache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.loaded = false;
        cache.percent.clear();
        cache.showBanner = false;
    }

    void GcAchievementDescription::LoadAchievementDescriptions()
    {
        JournalGameCenterCall("LoadAchievementDescriptions");
        if (QueryGKAchievementDescriptionClass() == nullptr)
            return;
        gk::GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
            [](std::vector<gk::AchievementDescriptionPtr> descriptions, gk::ErrorPtr error) {
                if (error != nullptr)
                {
                    printf_console("Failed to load achievement descriptions %s\n", error->description.c_str());
                    TriggerDeliveryOnMainThread(MakeAchievementDescriptionsDelivery({}, true));
                    return;
                }
                auto pass = std::make_shared<DescriptionsPass>();
                for (const gk::AchievementDescriptionPtr& d : descriptions)
                    pass->descriptions.push_back(AchievementDescriptionRecord{ d->identifier, d->title, d->achievedDescription,
                                                                               d->unachievedDescription, d->hidden, d->maximumPoints, std::nullopt });
                pass->remaining = descriptions.size();
                if (descriptions.empty())
                {
                    TriggerDeliveryOnMainThread(MakeAchievementDescriptionsDelivery({}, false));
                    return;
                }
                for (size_t i = 0; i < descriptions.size(); ++i)
                    descriptions[i]->loadImageWithCompletionHandler([pass, i](gk::ImagePtr image, gk::ErrorPtr imageError) {
                        // A failed image still counts, so the pass always ends.
                        std::unique_lock<std::mutex> lock(pass->mutex);
                        if (image != nullptr && imageError == nullptr)
                            pass->descriptions[i].image = *image;
                        if (--pass->remaining != 0)
                            return;
                        std::vector<AchievementDescriptionRecord> loaded = std::move(pass->descriptions);
                        lock.unlock();
                        TriggerDeliveryOnMainThread(MakeAchievementDescriptionsDelivery(std::move(loaded), false));
                    });
            });
    }

    void PresentGameCenterView(std::unique_ptr<gk::GKGameCenterViewController> view)
    {
        const Presentation& presentation = GetGameCenterPresentation();
        display::ViewController* root = presentation.rootViewController != nullptr ? presentation.rootViewController() : nullptr;
        if (view == nullptr || root == nullptr)
            return;
        // One view at a time: a second request while one is up is dropped.
        if (ShownView() != nullptr)
            return;
        view->gameCenterControllerDidFinish = [](gk::GKGameCenterViewController* finished) {
            const Presentation& shown = GetGameCenterPresentation();
            if (shown.setPlayerFocus != nullptr)
                shown.setPlayerFocus(true);
            if (display::ViewController* presenting = finished->PresentingViewController())
                presenting->DismissViewController();
            ShownView().reset();
        };
        if (presentation.setPlayerFocus != nullptr)
            presentation.setPlayerFocus(false);
        root->PresentViewController(view.get());
        ShownView() = std::move(view);
    }

    void GcAchievementDescription::ShowAchievementsUI()
    {
        JournalGameCenterCall("ShowAchievementsUI");
        std::unique_ptr<gk::GKGameCenterViewController> view = MakeGameKitObject<gk::GKGameCenterViewController>(QueryGKGameCenterViewControllerClass());
        if (view == nullptr)
            return;
        view->viewState = 1;
        PresentGameCenterView(std::move(view));
    }
}
