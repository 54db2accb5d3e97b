#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Runtime/UI/UIDepthSort.h"

namespace
{
    struct Draw
    {
        float x, y, w, h;
        int material;
        int texture;
        bool flat = true;
        bool clip = false;
        float clipX = 0.0F;
    };

    std::vector<UI::RenderableUIInstruction> Records(const std::vector<Draw>& draws)
    {
        std::vector<UI::RenderableUIInstruction> records(draws.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            const Draw& d = draws[i];
            UI::RenderableUIInstruction& r = records[i];
            r.index = (int32_t)i;
            r.materialID = d.material;
            r.textureID = d.texture;
            r.flat = d.flat;
            r.rectClipping = d.clip;
            r.clipRect = Rectf(d.clipX, 0.0F, 10.0F, 10.0F);
            r.canvasBounds = MinMaxAABB(Vector3f(d.x, d.y, 0.0F), Vector3f(d.x + d.w, d.y + d.h, 0.0F));
            r.box = UI::VectorizedBox::FromBounds(r.canvasBounds);
            r.valid = true;
        }
        return records;
    }

    // The hierarchy indexes in batching order.
    std::vector<int> Sorted(const std::vector<Draw>& draws)
    {
        std::vector<UI::RenderableUIInstruction> records = Records(draws);
        std::vector<UI::RenderableUIInstruction> out(records.size());
        UI::SortForBatching(records.data(), (int)records.size(), out.data());
        std::vector<int> order;
        for (const UI::RenderableUIInstruction& r : out)
            order.push_back(r.index);
        return order;
    }
}

TEST(UIDepthSort, TheOrderKeepsOverlapsAndGroupsMaterials)
{
    struct Case
    {
        const char* what;
        std::vector<Draw> draws;
        std::vector<int> order;
    };
    const float kBig = 1e30F;
    const std::vector<Case> cases = {
        {"apart, different materials: by material", {{0, 0, 10, 10, 9, 1}, {200, 0, 10, 10, 3, 1}}, {1, 0}},
        {"A, B, C overlapping, A and C alike: C stays above B", {{0, 0, 10, 10, 1, 1}, {5, 0, 10, 10, 2, 1}, {8, 0, 10, 10, 1, 1}}, {0, 1, 2}},
        {"two overlapping texts alike share a depth", {{0, 0, 10, 10, 4, 7}, {5, 5, 10, 10, 4, 7}, {300, 0, 5, 5, 1, 1}}, {2, 0, 1}},
        {"touching edges do not overlap", {{0, 0, 10, 10, 5, 1}, {10, 0, 10, 10, 2, 1}}, {1, 0}},
        {"a rotated draw splits the regions", {{0, 0, 10, 10, 5, 1}, {500, 500, 10, 10, 9, 1, false}, {800, 0, 10, 10, 1, 1}}, {0, 1, 2}},
        {"clip rects 1e-6 apart batch, 1e-5 apart break",
         {{0, 0, 10, 10, 1, 1, true, true, 0.0F}, {5, 0, 10, 10, 1, 1, true, true, 0.000001F}, {7, 0, 10, 10, 1, 1, true, true, 0.00003F}, {600, 0, 5, 5, 0, 1}},
         {3, 0, 1, 2}},
        {"a box on no cell gets the base depth", {{120, 0, 0, 10, 7, 1}, {400, 0, 10, 10, 3, 1}}, {1, 0}},
        {"an unbounded box keeps its place", {{0, 0, 10, 10, 5, 1}, {-kBig, -kBig, 2 * kBig, 2 * kBig, 1, 1}, {30, 0, 10, 10, 2, 1}}, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.order, Sorted(c.draws)) << c.what;
}

TEST(UIDepthSort, OverRandomLayouts_EveryOverlappingPairKeepsItsHierarchyOrder)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(0.0F, 600.0F), size(1.0F, 200.0F);
    std::uniform_int_distribution<int> kind(1, 3);
    for (int layout = 0; layout < 50; ++layout)
    {
        std::vector<Draw> draws;
        for (int i = 0; i < 60; ++i)
            draws.push_back({position(random), position(random), size(random), size(random), kind(random), kind(random), kind(random) != 3});
        std::vector<int> order = Sorted(draws);
        std::vector<int> place(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            place[(size_t)order[k]] = (int)k;
        const std::vector<UI::RenderableUIInstruction> records = Records(draws);
        for (size_t a = 0; a < draws.size(); ++a)
            for (size_t b = a + 1; b < draws.size(); ++b)
                if (records[b].box.Overlaps(records[a].box) || !draws[a].flat || !draws[b].flat)
                    ASSERT_LT(place[a], place[b]) << "layout " << layout << ": " << a << " and " << b;
    }
}
