/*
 * Reuses a fixed set of transforms as a moving trail. FireItUp hands each piece's position and
 * scale on to the next slot and lights piece 0 at the new spot, while OnFrame shrinks the lit
 * pieces. Both treat a scale of exactly zero as unlit. New chains are copies of the last one, with
 * the piece list remapped to the copy's own children.
 */
#include "world/BackedSkinnedFlame.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vector3;

namespace {
bool IsZero(Vector3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
} // namespace

BackedSkinnedFlame* BackedSkinnedFlame::CreateInstance() {
    const engine::GameObject* original = nullptr;
    if (BackedSkinnedFlame* last = flameInstance.get()) original = last->gameObject();
    else original = engine::Resources::LoadTemplate(resFile);
    if (!original) {
        Debug::LogError("Flame chain \"" + resFile + "\" not found");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(original);
    copy->SetActive(true);
    return copy->GetComponent<BackedSkinnedFlame>();
}

void BackedSkinnedFlame::CollectChildren() {
    children.clear();
    engine::Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) children.emplace_back(own->GetChild(i));
}

// Pieces start unlit when the chain is created, before the first piece can be laid (a
// chain is created and lit in the same frame).
void BackedSkinnedFlame::OnCreate() {
    // From now on this chain is the one CreateInstance copies. The copy may be taken while pieces
    // are still lit, so the loop below puts them out.
    flameInstance = this;
    for (auto& piece : children)
        if (engine::Transform* t = piece.get()) t->SetLocalScale(Vector3::zero());
}

void BackedSkinnedFlame::RemapReferences(const engine::ReferenceMap& map) { map.Remap(children); }

void BackedSkinnedFlame::FireItUp(Vector3 position) {
    if (children.empty()) return;
    // Runs from the tail to the front, so each piece reads its predecessor before that one
    // changes; the other way round, piece 0's values would spread through the whole chain.
    for (std::size_t i = children.size() - 1; i > 0; --i) {
        engine::Transform* piece = children[i].get();
        const engine::Transform* before = children[i - 1].get();
        if (!piece || !before) continue;
        piece->SetPosition(before->position());
        piece->SetLocalScale(before->localScale());
    }
    if (engine::Transform* first = children[0].get()) {
        first->SetPosition(position);
        first->SetLocalScale(Vector3(scale, scale, scale));
    }
    // Spent pieces gather at the tail of the visible trail.
    const engine::Transform* lastVisible = nullptr;
    for (auto& ref : children) {
        engine::Transform* piece = ref.get();
        if (!piece) continue;
        if (!IsZero(piece->localScale())) lastVisible = piece;
        else if (lastVisible) piece->SetPosition(lastVisible->position());
    }
}

void BackedSkinnedFlame::OnFrame() {
    const float step = engine::Time::deltaTime() / life;
    for (auto& ref : children) {
        engine::Transform* piece = ref.get();
        if (!piece) continue;
        const Vector3 s = piece->localScale();
        // Pieces are lit at the front and pushed back, so with an unchanged scale those behind a
        // spent piece are older and spent as well.
        if (IsZero(s)) break;
        // MoveTowards stops at its target and does not overshoot, so the scale reaches the exact
        // zero that IsZero tests for.
        piece->SetLocalScale(Vector3::MoveTowards(s, Vector3::zero(), step));
    }
}
