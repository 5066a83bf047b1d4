/*
 * Turns a chain's settings into the lists and rest measurements that the solver works from.
 * Validate collects the joints of every chain in the template and then runs SJDataReset, which
 * brings radii, list lengths, neighbours, colliders and ranges up to date in that order. The
 * one-shot switches are cleared as they are read, so a second run does not gather again. Init
 * clears the motion state and measures the rest pose from where the objects stand at that moment.
 */
#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "physics/swing/chain.h"
#include "physics/swing/collider_set.h"

namespace swing {
namespace {

using engine::Log;

constexpr std::size_t kNeighbourSlots = 2;
constexpr std::string_view kNoNeighbour = "none";

// Records count as the same only if number, name and position all agree. A missing record or
// transform matches nothing.
bool IsSameSphere(const Ref<SmoothColliderClass>& a, const Ref<SmoothColliderClass>& b) {
    return a && b && a->ThisTransform && b->ThisTransform && a->ThisNumber == b->ThisNumber &&
           engine::NearlyEqual(a->ThisTransform->position(), b->ThisTransform->position()) &&
           a->ThisTransform->name() == b->ThisTransform->name();
}

}  // namespace

void Chain::Validate() {
    // Neighbours are found by their first joints, so every chain of the template needs its joints first.
    for (const Ref<Chain>& chain : object().root().GetComponentsInChildren<Chain>(engine::Search::kAll)) {
        chain->ChildAutoSet();
    }
    SJDataReset();
}

// The joints come first because the radius list is sized from JointObj. FitListLengths follows the
// radius fill so that it averages the final values.
void Chain::SJDataReset() {
    ChildAutoSet();
    if (std::exchange(RadiusAllOn, false)) CollRadiusSet();
    FitListLengths();
    GroupSJSet();
    Oroot = FixRoot ? 1 : 0;
    ColliderAutoSet();
    if (CollList) RemoveMissing(*CollList);
    EnforceRanges();
    if (FixedTargetOn && FixedTarget && FixedJointNo && FixedTarget->empty() && fixJointNoList.empty()) {
        Log::Info("Please set it up: FixedTarget & FixedJointNo");
    }
    // The grouping code reads slots 0 and 1, so the list is brought back to two whatever length it
    // was given.
    if (NexToSJData.size() != kNeighbourSlots) {
        Log::Info("You can not change the Array size");
        NexToSJData.resize(kNeighbourSlots);
    }
    EnforceRange(TwistRestoreSpeed, 0, std::numeric_limits<float>::infinity(),
                 "TwistRestoreSpeed Range: 0 ~");
}

// Resizing pads with zero or false, and the padding counts in the average: radii 0.1, 0.1, 0.1 on
// a chain of four joints give 0.075.
void Chain::FitListLengths() {
    if (CollisionRadius) {
        CollisionRadius->resize(JointObj.size());
        const float sum = std::accumulate(CollisionRadius->begin(), CollisionRadius->end(), 0.0f);
        collAverage = JointObj.empty() ? 0 : sum / static_cast<float>(joint_count());
    }
    if (FixedTarget && FixedJointNo) FixedJointNo->resize(FixedTarget->size());
    if (FixedTarget && IKRangeOn) IKRangeOn->resize(FixedTarget->size());
}

void Chain::ChildAutoSet() {
    if (!std::exchange(ChildAutoSetOn, false)) return;
    if (RootObj) {
        JointObj = CollectJoints(*RootObj, engine::Search::kActive);
        // Overwrites a Centroid chosen by hand, whereas Init only fills an empty one.
        Centroid = RootObj->root();
    } else {
        Log::Info("Please set it up: RootObj");
        Log::Info("or manual setting: JointObj");
    }
    // These run even without a RootObj, so a request with joints set by hand still measures them.
    // CollRadiusSet then replaces any radii set one by one.
    Init();
    CollRadiusSet();
}

void Chain::CollRadiusSet() {
    if (JointObj.empty()) return;
    CollisionRadius.emplace(JointObj.size(), CollisionRadiusAll);
    collAverage = CollisionRadiusAll;
}

void Chain::GroupSJSet() {
    if (!std::exchange(GroupAutoSetOn, false)) return;
    // Old neighbours are dropped first, so a slot whose chain is not found ends up empty.
    std::ranges::fill(NexToSJData, nullptr);
    if (!SearchSJO) Log::Info("Please set it up: Search SJO");
    if (!NexToSJ_0 && !NexToSJ_1) Log::Info("One of Root Obj is needed: NexToSJ_0 or NexToSJ_1");
    if (SearchSJO) FindNeighbours();
}

// Recognises a chain by the name of its first joint, not by identity, so chains need distinct root
// names. When several match one slot, the last found stays.
void Chain::FindNeighbours() {
    const int wanted = (NexToSJ_0 ? 1 : 0) + (NexToSJ_1 ? 1 : 0);
    Log::Info("Please proofread. / Group Target number: {}", wanted);
    if (wanted == 0) return;
    const std::string_view first = NexToSJ_0 ? NexToSJ_0->name() : kNoNeighbour;
    const std::string_view second = NexToSJ_1 ? NexToSJ_1->name() : kNoNeighbour;
    for (const Ref<SmoothJoint>& chain : ComponentsOn<SmoothJoint>(*SearchSJO)) {
        if (!chain->HasJoint(0)) continue;
        const std::string& name = chain->JointObj[0]->name();
        if (name != first && !(NexToSJ_1 && name == second)) continue;
        // A lone neighbour always takes slot 0.
        const int slot = name == first || first == kNoNeighbour ? 0 : 1;
        if (Reaches(NexToSJData, slot)) NexToSJData[slot] = chain;
        Log::Info("{} / Get SmoothJoint.JointObj.name = {}", slot, name);
    }
}

// Without a ColliderRootObj the present list is kept, but still loses its duplicates.
void Chain::ColliderAutoSet() {
    if (!std::exchange(ColliderAutoSetOn, false)) return;
    if (ColliderRootObj) GatherColliders();
    if (!CollList) return;
    RemoveDuplicateColliders();
    Log::Info("The number of the total. Coll List number: {} object", CollList->size());
}

void Chain::GatherColliders() {
    CollList.emplace();
    for (std::size_t j = 0; j < ColliderRootObj->size(); ++j) {
        const Ref<Object>& root = (*ColliderRootObj)[j];
        if (!root) continue;
        for (const Ref<SmoothColliderObj>& set : root->GetComponentsInChildren<SmoothColliderObj>()) {
            const ColliderSet::Records* records = set->SJCObject();
            if (!records) Log::Info("In this ColliderRootObj not found: SmoothColliderClass");
            for (std::size_t l = 0; records && l < records->size(); ++l) {
                if (!(*records)[l]) continue;
                set->SJCNumber();
                Log::Info("SJColliderNumber= {} / SJCObject.Count= {}", j, l);
                CollList->push_back((*records)[l]);
            }
        }
    }
    if (CollList->empty()) {
        Log::Info("In this ColliderRootObj not found: SmoothColliderObj");
    } else {
        Log::Info("In this ColliderRootObj SmoothColliderObj number: {} object", CollList->size());
    }
}

// The earlier of two equal records stays, and the others keep their order.
void Chain::RemoveDuplicateColliders() {
    auto& list = *CollList;
    for (std::size_t a = 0; a + 1 < list.size(); ++a) {
        for (std::size_t b = a + 1; b < list.size(); ++b) {
            if (!IsSameSphere(list[a], list[b])) continue;
            Log::Info("Duplicate Delete: {}", list[b]->ThisTransform->name());
            // The record that moves into b's place is not compared with a: chains have always been set up so.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(b));
        }
    }
}

void Chain::Init() {
    const int n = joint_count();
    Oroot = FixRoot ? 1 : 0;
    // Used with a joint's index as its place along the chain; an empty chain gets 1 to avoid
    // dividing by zero.
    addfd = n == 0 ? 1 : 1.0f / static_cast<float>(n);
    fpsTime = load = 1;
    rand = Vec3(1);
    rana = SVData = HSVData = MASVs = {};
    MASfs = 0;
    hsjn = -1;
    impact_ = nullptr;
    EOperation = false;
    HitGObject = nullptr;
    HItFD.assign(n, {});
    if (!IsZero(AddSpring)) {
        STPos = SVPos = STIKPos = SVIKPos = STHPos = SVHPos = moveData = moveIKonPos = {};
        if (HasJoint(0)) sptOldPos = JointPosition(0);
    }
    if (!Centroid && RootObj) Centroid = RootObj->root();

    joints_.assign(n, {});
    // Empty lists act as switches: without OldScale no joint is scaled, and without EOffP GroupSet
    // returns early. Turning on AddScale or GroupOn later takes effect only after another Init.
    OldScale.assign(IsZero(AddScale) ? 0 : n, {});
    EOffP.assign(GroupOn ? n : 0, {});
    for (int i = 0; i < n; ++i) {
        if (!HasJoint(i)) {
            Log::Info("Joint Obj not found: {}", i);
            // The joint keeps a blank record, so indices still match JointObj.
            continue;
        }
        const Object& joint = *JointObj[i];
        joints_[i] = {
            .OldAng = joint.local_rotation(), .OldPos = joint.local_position(), .COPos = joint.position()};
        if (!OldScale.empty()) OldScale[i] = joint.local_scale();
        // The bone length to the next joint; the last joint has none to measure.
        if (HasJoint(i + 1)) joints_[i].TargeLength = glm::distance(joint.position(), JointPosition(i + 1));
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Only records the rest offsets in EOffP, so the returned vector is dropped. Neighbours
        // should be in their rest pose by now.
        if (HasJoint(i + 1)) GroupSet(i, {}, true);
    }
    InitFixedTargets();
}

void Chain::InitFixedTargets() {
    IKSstart = false;
    VIKPos.assign(OrEmpty(FixedTarget).empty() ? 0 : joint_count(), {});
    // A sorted copy, so front and back are the extremes for the check below. FixedJointNo keeps
    // its order because it is matched with FixedTarget by index.
    fixJointNoList = OrEmpty(FixedJointNo);
    std::ranges::sort(fixJointNoList);
    // Without target numbers the last measurements and range flags stay as they were.
    if (FixedJointNo) {
        IKtgl.assign(fixJointNoList.size(), 0);
        IKRF.assign(fixJointNoList.size(), false);
    }
    if (!fixJointNoList.empty() && (fixJointNoList.front() < 0 || fixJointNoList.back() > joint_count())) {
        Log::Info("FixedJointNo Range outside");
    }
}

}  // namespace swing
