/*
 * Tracks a car along a path of way points and scores how closely it keeps to each line. While
 * enabled and given a car, every frame runs pathCheck, which starts an attempt when the car comes
 * near the first line, advances currentPlace, and starts over when the car strays. A change of
 * path is noticed by comparing it with lastPath, so assigning path is enough to begin afresh.
 * pathFinished reports the result and stops the checks, and switchToNextPath turns them on again
 * with the next path. The arrow behaviour at the end reads the follower's isInsidePath to decide
 * when to show.
 */
#include "race_view/challenges/PlayerFollowPath.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race_view/challenges/WayPointsPath.h"
#include "session/modes/InitializeSystem.h"

using engine::GameObject;
using engine::Vector3;

// The first follower to start claims this and gives it up when destroyed; a later one only logs an
// error and keeps running.
playerFollowPath* playerFollowPath::currentPlayer = nullptr;

namespace {

wayPointsPath* PathOf(GameObject* go) { return go ? go->GetComponent<wayPointsPath>() : nullptr; }

} // namespace

InitializeSystem* playerFollowPath::MainSystem() {
    // Looked up once: the scene's objects are all there when the follower starts.
    if (!mainLooked_) {
        // Set before the search, so a scene without "MAIN" is not searched again on every call.
        // The result is then null, which callers test for.
        mainLooked_ = true;
        GameObject* main = GameObject::Find("MAIN");
        mainSystem_ = main ? main->GetComponent<InitializeSystem>() : nullptr;
    }
    return mainSystem_.get();
}

void playerFollowPath::OnStart() {
    MainSystem();
    if (!currentPlayer) currentPlayer = this;
    else if (currentPlayer != this) Debug::LogError("more than ine player in the scene !!!", this);
    // Everything is hidden first, including a path chosen beforehand, so that just the active one
    // is shown below.
    for (const auto& entry : paths)
        if (entry) entry->SetActive(false);
    if (!path) {
        if (paths.empty()) return;
        path = getNextPath(-1);
        if (!path) return;
    }
    activatePath(path.get(), true);
}

void playerFollowPath::OnDestroyed() {
    if (currentPlayer == this) currentPlayer = nullptr;
}

void playerFollowPath::setPlayerTransform(GameObject* car) {
    // Setting the same car again keeps the attempt in progress.
    if (car == m_playerTransform.get()) return;
    m_playerTransform = car;
    resetPPath(PathOf(path.get()));
}

void playerFollowPath::resetPPath(wayPointsPath* wpp) {
    currentPlace = 0;
    playerDist = 0.0f;
    isInsidePath = false;
    isPathFinished = false;
    // -1 means the attempt has not begun; pathCheck sets the real time once the car is inside.
    duration = -1.0f;
    lastCheckPlace = 0;
    // The first progress report then comes a full checkProgressDuration after the reset.
    lastCheckTime = engine::Time::time();
    if (!wpp) return;
    pathDuration = wpp->pathDuration;
    wpp->resetLines();
}

GameObject* playerFollowPath::getNextPath(int index) const {
    if (paths.empty()) return nullptr;
    const int count = static_cast<int>(paths.size());
    // -1 and the last index both lead to the first entry: with 3 entries, 1 gives 2 and 2 gives 0.
    GameObject* entry = (index != -1 && index < count - 1) ? paths[static_cast<std::size_t>(index + 1)].get() : paths[0].get();
    if (!entry || entry->GetComponent<wayPointsPath>()) return entry;
    // An entry without way points of its own is a group, represented by its first child that has
    // them. If no child has, the group itself is returned.
    for (int i = 0; i < entry->transform()->childCount(); ++i) {
        GameObject* child = entry->transform()->GetChild(i)->gameObject();
        if (child->GetComponent<wayPointsPath>()) return child;
    }
    return entry;
}

GameObject* playerFollowPath::switchPath(GameObject* crntPath) const {
    if (!crntPath) return getNextPath(-1);
    engine::Transform* parent = crntPath->transform()->parent();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        GameObject* entry = paths[i].get();
        // A path inside a group counts as its group's entry, so the next path comes from the
        // following entry and not from a sibling. A path found nowhere in the list gives null.
        if (entry && (entry == crntPath || (parent && entry == parent->gameObject()))) return getNextPath(static_cast<int>(i));
    }
    return nullptr;
}

void playerFollowPath::activatePath(GameObject* aPath, bool val) {
    if (!aPath) return;
    GameObject* target = aPath;
    for (const auto& entry : paths) {
        if (!entry || entry.get() == target) break;
        // Climbs from a path to the group that holds it, so hiding the path hides its whole group.
        if (target->transform()->parent() == entry->transform()) target = entry.get();
    }
    // A path inside a group shows with its group.
    if (target != aPath && val) aPath->SetActive(true);
    target->SetActive(val);
}

void playerFollowPath::oldnewPathActivate(GameObject* oldPath, GameObject* newPath) {
    if (oldPath) activatePath(oldPath, false);
    if (newPath) activatePath(newPath, true);
}

void playerFollowPath::switchToNextPath() {
    GameObject* next = switchPath(path.get());
    // The old path is hidden before the new one is shown. With a single entry both are the same
    // object, and the reverse order would leave it hidden.
    oldnewPathActivate(path.get(), next);
    path = next;
    isEnabled = true;
    activatePath(next, true);
}

void playerFollowPath::setEnabled(bool val) {
    isEnabled = val;
    activatePath(path.get(), val);
}

void playerFollowPath::OnFrame() {
    if (isEnabled && playerTransform()) pathCheck();
}

void playerFollowPath::checkScore() {
    const float now = engine::Time::time();
    // Runs every frame inside the path but reports at most once per checkProgressDuration,
    // covering the stretch since the last report.
    if (now - lastCheckTime < checkProgressDuration) return;
    lastCheckTime = now;
    wayPointsPath* wpp = PathOf(path.get());
    if (!wpp) return;
    const engine::Vector2 r = wpp->getPathScoreRange(lastCheckPlace, currentPlace);
    if (InitializeSystem* system = MainSystem()) system->showCurrentScore(r.x * 100.0f, r.y);
    lastCheckPlace = currentPlace;
}

void playerFollowPath::pathFinished(GameObject* fPath) {
    if (fPath != path.get()) {
        Debug::LogError((fPath ? fPath->name() : std::string("none")) + " not the current path! currect is :" +
                            (path ? path->name() : std::string("none")),
                        this);
        return;
    }
    wayPointsPath* wpp = PathOf(path.get());
    const engine::Vector2 s = wpp ? wpp->getPathScore() : engine::Vector2(0.0f, 0.0f);
    // The next path is only unlocked here; path stays on the finished one until switchToNextPath.
    GameObject* nextPath = switchPath(path.get());
    if (InitializeSystem* system = MainSystem()) {
        system->showFinalScore(s.x * 100.0f, s.y * 100.0f, path.get());
        system->unlockPath(nextPath);
    }
    isPathFinished = true;
    isEnabled = false;
}

void playerFollowPath::pathCheck() {
    GameObject* car = playerTransform();
    if (!path) {
        if (auto* last = PathOf(lastPath.get())) last->currentPath = false;
        lastPath = nullptr;
        return;
    }
    wayPointsPath* wpp = PathOf(path.get());
    if (!wpp || !car) return;
    if (lastPath.get() != path.get()) {
        if (auto* last = PathOf(lastPath.get())) last->currentPath = false;
        lastPath = path;
        resetPPath(wpp);
    }
    // Time, heading and progress come before the StepSize test below, so they keep updating while
    // the car stands still.
    if (isInsidePath) {
        duration = engine::Time::time() - startPathTime;
        playerAngle = wpp->getPanDiff(currentPlace, car);
        checkScore();
    }
    wpp->currentPath = true;
    if (wpp->wayPointCount() < 2) return;
    const Vector3 at = car->transform()->position();
    // Scoring waits until the car has moved StepSize since the last scored position. At 0.05 per
    // frame and a step of 0.2, that is about every fourth frame.
    if ((at - lastPlayerPos).magnitude() < StepSize) return;
    lastPlayerPos = at;
    Vector3 c = wpp->GetClosetLine(currentPlace, car);
    if (currentPlace + 2 < wpp->wayPointCount() && isInsidePath) {
        const Vector3 c2 = wpp->GetClosetLine(currentPlace + 1, car);
        if ((at - c2).magnitude() < (at - c).magnitude()) {
            ++currentPlace;
            c = c2;
        }
    }
    playerDist = (at - c).magnitude();
    if (!isInsidePath) {
        if (playerDist > pathMaxWidth) return;
        isInsidePath = true;
        startPathTime = engine::Time::time();
    }
    // Clears the scores and isInsidePath, so the car must come back to the first line.
    if (playerDist > failDistance) {
        resetPPath(wpp);
        return;
    }
    // 0 is best and 1 worst. With widths 0.5 and 1.5, a distance of 0.3 scores 0, 1.0 scores 0.5,
    // and anything from 1.5 up scores 1.
    const float score = playerDist <= pathMinWidth ? 0.0f : std::min(1.0f, (playerDist - pathMinWidth) / (pathMaxWidth - pathMinWidth));
    wpp->setLineScore(currentPlace, score, *this);
    if (GameObject* node = nodeOnPath.get()) {
        node->transform()->SetPosition(c);
        if (auto* renderer = node->GetComponent<engine::MeshRenderer>()) {
            const float s = std::max(score, 0.0f);
            // The marker goes from blue on the line to red at the worst score.
            if (auto material = renderer->material()) material->SetColor("_Color", engine::Color(s, 0.0f, 1.0f - s, 1.0f));
        }
    }
}

void playerFollowPath::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_playerTransform);
    map.Remap(path);
    map.Remap(lastPath);
    map.Remap(nodeOnPath);
    map.Remap(mainSystem_);
    for (auto& p : paths) map.Remap(p);
}

void aimAtPathStart::OnFrame() {
    if (!mr) return;
    playerFollowPath* follow = carpath.get();
    GameObject* target = car.get();
    wayPointsPath* wpp = follow ? (follow->path ? follow->path->GetComponent<wayPointsPath>() : nullptr) : nullptr;
    const bool show = follow && target && wpp && !follow->isInsidePath && wpp->wayPointCount() > 0;
    if (mr->activeSelf() != show) mr->SetActive(show);
    if (!show) return;
    const Vector3 from = target->transform()->position();
    Vector3 to = wpp->wayPoint(0) - from;
    // Dropping the height difference keeps the arrow level on slopes.
    to.y = 0.0f;
    transform()->SetPosition(from + Vector3(0.0f, 2.2f, 0.0f));
    // Right at the start point there is no direction to look in, so the arrow keeps its last
    // rotation.
    if (to.magnitude() > 0.01f) transform()->SetRotation(engine::Quaternion::LookRotation(to));
}

void aimAtPathStart::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carpath);
    map.Remap(car);
    map.Remap(mr);
}
