// Loading the generated model files and checking that every skin and rig the game asks for is there.
#include "engine/render/ArtLibrary.h"

#include <cstdio>

namespace moorwake::engine::render {

namespace {
// Loads the human, T-Rex and prop models when constructed and keeps mesh handles and rigs, so
// later lookups read no files. A missing animation clip stops construction at once, while a
// missing skin is stored as handle 0 and fails only when asked for. Props are found by name
// through the shared mesh store.
void NeedClips(const anim::Rig& rig, const std::string& file, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (rig.FindClip(name) < 0)
            throw anim::ModelFileError(file, std::string("has no clip named ") + name);
    }
}
} // namespace

ArtLibrary::ArtLibrary(MeshStore& m, const std::string& dir)
    : meshes(m), humanFile(dir + "/human.glb"), propsFile(dir + "/props.glb") {
    anim::ModelData human = anim::ReadModelFile(humanFile);
    NeedClips(
        human.rig, humanFile,
        {"idle", "walk", "run", "attack", "stun", "standup", "emote_hi", "emote_dance", "throw", "death"});
    for (int i = 0; i < SKIN_COUNT; ++i) {
        const std::string name = std::string(i < 10 ? "skin_0" : "skin_") + std::to_string(i);
        const int index = human.FindMesh(name);
        skins.push_back(index < 0 ? 0 : meshes.Add(human.meshes[static_cast<size_t>(index)]));
    }
    humanRig = std::make_shared<anim::Rig>(std::move(human.rig));

    const std::string trexFile = dir + "/trex.glb";
    anim::ModelData dino = anim::ReadModelFile(trexFile);
    NeedClips(dino.rig, trexFile,
              {"idle", "walk", "run", "attack", "stun", "standup", "death", "eat", "roar"});
    trex = meshes.Add(dino.meshes.front());
    trexRig = std::make_shared<anim::Rig>(std::move(dino.rig));

    for (const anim::MeshData& prop : anim::ReadModelFile(propsFile).meshes)
        meshes.Add(prop);
}

MeshHandle ArtLibrary::Skin(int index) const {
    // The range is tested before the element is read.
    if (index < 0 || index >= static_cast<int>(skins.size()) || skins[static_cast<size_t>(index)] == 0)
        throw anim::ModelFileError(humanFile, "skin index " + std::to_string(index) + " has no mesh");
    return skins[static_cast<size_t>(index)];
}

MeshHandle ArtLibrary::Prop(const std::string& name) const {
    const MeshHandle handle = meshes.Find(name);
    if (handle == 0) throw anim::ModelFileError(propsFile, "has no mesh named " + name);
    return handle;
}

} // namespace moorwake::engine::render
