// glTF binary reading through tinygltf: accessors to plain arrays, nodes of the skin to a Skeleton.
#include "engine/anim/ModelFile.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

namespace moorwake::engine::anim {

// Loads a binary glTF file and converts it to meshes, a skeleton and clips, throwing
// ModelFileError with the path in front when a check fails. tinygltf parses the file; Reader then
// turns accessors into plain arrays, going through Accessor and ForEach for the bounds checks.
// Order matters in ReadModelFile: SkeletonOf fills the map from node to bone that Clip needs, and
// joint indices can be checked against the skeleton only when both exist.
ModelFileError::ModelFileError(const std::string& file, const std::string& reason)
    : std::runtime_error(file + ": " + reason) {}

int ModelData::FindMesh(std::string_view name) const {
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Holds references only, so it must not outlive the path and model it was built from.
struct Reader {
    const std::string& path;
    const tinygltf::Model& model;

    [[noreturn]] void Fail(const std::string& reason) const { throw ModelFileError(path, reason); }

    // Copies an accessor's elements as floats (normalised integers are scaled to [0, 1]).
    template <int N> std::vector<glm::vec<N, float>> Floats(int accessorIndex, const char* what) const {
        const auto& a = Accessor(accessorIndex, what);
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != N)
            Fail(std::string(what) + " has the wrong element size");
        std::vector<glm::vec<N, float>> out(a.count);
        ForEach(a, what, [&](size_t i, const unsigned char* p) {
            for (int c = 0; c < N; ++c)
                out[i][c] = Component(a, p, c);
        });
        return out;
    }

    // The result is flat: component c of element i is at i * perElement + c, so the four joints of
    // vertex 2 are at 8 to 11.
    std::vector<uint32_t> Integers(int accessorIndex, const char* what, int perElement) const {
        const auto& a = Accessor(accessorIndex, what);
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != perElement)
            Fail(std::string(what) + " has the wrong element size");
        std::vector<uint32_t> out(a.count * static_cast<size_t>(perElement));
        ForEach(a, what, [&](size_t i, const unsigned char* p) {
            for (int c = 0; c < perElement; ++c)
                out[i * static_cast<size_t>(perElement) + static_cast<size_t>(c)] = IntComponent(a, p, c);
        });
        return out;
    }

    // Checks the buffer view as well as the index, because ForEach indexes bufferViews without
    // testing again.
    const tinygltf::Accessor& Accessor(int index, const char* what) const {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
            Fail(std::string(what) + " refers to a missing accessor");
        const auto& a = model.accessors[static_cast<size_t>(index)];
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
            Fail(std::string(what) + " has no buffer view");
        return a;
    }

    // Calls fn with each element's index and the address of its first byte. The accessor must have
    // come through Accessor().
    template <typename Fn> void ForEach(const tinygltf::Accessor& a, const char* what, Fn fn) const {
        const auto& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
            Fail(std::string(what) + " has no buffer");
        const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        const int elementSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                                tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (elementSize <= 0) Fail(std::string(what) + " has an unknown component type");
        // A stride of 0 means the elements are tightly packed; interleaved attributes give their
        // own stride.
        const size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<size_t>(elementSize);
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own size, not a full stride. Three elements of 12 bytes
        // at stride 16 from offset 0 need 2 * 16 + 12 = 44 bytes, and asking for 48 could refuse a
        // valid file.
        if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(elementSize) > data.size())
            Fail(std::string(what) + " runs past the end of its buffer");
        for (size_t i = 0; i < a.count; ++i)
            fn(i, data.data() + start + stride * i);
    }

    static float Component(const tinygltf::Accessor& a, const unsigned char* p, int c) {
        switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v = 0.0f;
            // Copied rather than cast, since p points into a byte array and need not be aligned
            // for a float.
            std::memcpy(&v, p + 4 * c, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // A normalised byte of 255 becomes 1.0; without the flag it stays 255.
            return p[c] / (a.normalized ? 255.0f : 1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v = 0;
            std::memcpy(&v, p + 2 * c, 2);
            return v / (a.normalized ? 65535.0f : 1.0f);
        }
        default:
            return 0.0f;
        }
    }

    static uint32_t IntComponent(const tinygltf::Accessor& a, const unsigned char* p, int c) {
        switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[c];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v = 0;
            std::memcpy(&v, p + 2 * c, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v = 0;
            std::memcpy(&v, p + 4 * c, 4);
            return v;
        }
        default:
            return 0;
        }
    }

    // Missing normals, colours, weights and indices are filled with defaults, so callers need not
    // handle their absence. Only positions are required.
    MeshData Mesh(const tinygltf::Mesh& mesh) const {
        MeshData out;
        out.name = mesh.name;
        if (mesh.primitives.size() != 1) Fail("mesh " + mesh.name + " must have exactly one primitive");
        const auto& prim = mesh.primitives.front();
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) Fail("mesh " + mesh.name + " is not made of triangles");
        // Gives the accessor index, or -1 when the mesh lacks the attribute.
        auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        if (attribute("POSITION") < 0) Fail("mesh " + mesh.name + " has no positions");
        out.positions = Floats<3>(attribute("POSITION"), "POSITION");
        // The vertex count that the other attributes and the indices are checked against.
        const size_t n = out.positions.size();
        out.normals = attribute("NORMAL") >= 0 ? Floats<3>(attribute("NORMAL"), "NORMAL")
                                               : std::vector<glm::vec3>(n, glm::vec3(0, 1, 0));
        out.colours = attribute("COLOR_0") >= 0 ? Floats<4>(attribute("COLOR_0"), "COLOR_0")
                                                : std::vector<glm::vec4>(n, glm::vec4(1.0f));
        if (attribute("JOINTS_0") >= 0) {
            const auto j = Integers(attribute("JOINTS_0"), "JOINTS_0", 4);
            out.joints.resize(n);
            // The second condition stops the loop when the joint list is shorter than the
            // positions.
            for (size_t i = 0; i < n && 4 * i + 3 < j.size(); ++i) {
                // Clamped, because a plain cast would wrap: joint 300 would become 44 and could
                // pass as a real bone. As 255 it fails the bone check in ReadModelFile for a
                // skeleton of 100 bones.
                for (int c = 0; c < 4; ++c)
                    out.joints[i][c] =
                        static_cast<uint8_t>(std::min<uint32_t>(j[4 * i + static_cast<size_t>(c)], 255));
            }
            // Without weights, each vertex follows its first joint fully.
            out.weights = attribute("WEIGHTS_0") >= 0 ? Floats<4>(attribute("WEIGHTS_0"), "WEIGHTS_0")
                                                      : std::vector<glm::vec4>(n, glm::vec4(1, 0, 0, 0));
        }
        if (prim.indices >= 0) {
            out.indices = Integers(prim.indices, "indices", 1);
        } else {
            // Without an index list the vertices are used in file order, three to a triangle.
            for (uint32_t i = 0; i < n; ++i)
                out.indices.push_back(i);
        }
        // A rigid mesh has no weights at all, so their length counts only when the mesh is
        // skinned.
        if (out.normals.size() != n || out.colours.size() != n || (out.Skinned() && out.weights.size() != n))
            Fail("mesh " + mesh.name + " has attributes of different lengths");
        for (uint32_t index : out.indices) {
            if (index >= n) Fail("mesh " + mesh.name + " has an index past its vertices");
        }
        return out;
    }

    // A bone's index is its place in skin.joints, the same numbering that JOINTS_0 uses, so
    // reordering the bones here would break the skin weights. boneOfNode is filled for Clip to use
    // later.
    Skeleton SkeletonOf(const tinygltf::Skin& skin, std::map<int, int>& boneOfNode) const {
        for (size_t i = 0; i < skin.joints.size(); ++i)
            boneOfNode[skin.joints[i]] = static_cast<int>(i);
        std::vector<glm::mat4> inverseBinds(skin.joints.size(), glm::mat4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            const auto& a = Accessor(skin.inverseBindMatrices, "inverseBindMatrices");
            // The count must match exactly, since the copy below writes one matrix per accessor
            // element into an array sized by the joints.
            if (a.type != TINYGLTF_TYPE_MAT4 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                a.count != skin.joints.size())
                Fail("inverse bind matrices do not match the joints");
            ForEach(a, "inverseBindMatrices", [&](size_t i, const unsigned char* p) {
                // glTF and glm both store matrices by column, so the 16 floats are copied without
                // a transpose.
                std::memcpy(glm::value_ptr(inverseBinds[i]), p, sizeof(glm::mat4));
            });
        }
        std::vector<Bone> bones;
        for (size_t i = 0; i < skin.joints.size(); ++i) {
            const int nodeIndex = skin.joints[i];
            if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()))
                Fail("a joint is not a node");
            const auto& node = model.nodes[static_cast<size_t>(nodeIndex)];
            Bone bone;
            bone.name = node.name;
            bone.inverseBind = inverseBinds[i];
            if (node.translation.size() == 3)
                bone.rest.translation =
                    glm::vec3(node.translation[0], node.translation[1], node.translation[2]);
            // glTF stores quaternions as x, y, z, w while this constructor takes w first, hence
            // element 3 in front.
            if (node.rotation.size() == 4)
                bone.rest.rotation =
                    glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                              static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
            // glTF nodes list their children but not their parent, so the parent is found by
            // searching all nodes. A parent outside the skin is not recorded, and the bone keeps
            // its default parent value.
            for (size_t p = 0; p < model.nodes.size(); ++p) {
                const auto& children = model.nodes[p].children;
                if (std::find(children.begin(), children.end(), nodeIndex) != children.end()) {
                    auto it = boneOfNode.find(static_cast<int>(p));
                    if (it != boneOfNode.end()) bone.parent = it->second;
                }
            }
            bones.push_back(bone);
        }
        // Turns the skeleton's own complaint into a ModelFileError, so the message names the file.
        try {
            return Skeleton(std::move(bones));
        } catch (const std::invalid_argument& ex) {
            Fail(ex.what());
        }
    }

    AnimClip Clip(const tinygltf::Animation& animation, const std::map<int, int>& boneOfNode) const {
        AnimClip clip;
        clip.name = animation.name;
        // The loop flag is a custom property in the animation's extras; a clip without it plays
        // once.
        clip.loop = animation.extras.Has("loop") && animation.extras.Get("loop").Get<bool>();
        // Keyed by bone, so that a bone's rotation and translation channels end up in one track.
        std::map<int, BoneTrack> tracks;
        for (const auto& channel : animation.channels) {
            auto bone = boneOfNode.find(channel.target_node);
            // Channels that move nodes outside the skeleton are skipped and do not count toward
            // the duration.
            if (bone == boneOfNode.end()) continue;
            if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size()))
                Fail("clip " + clip.name + " has a channel without a sampler");
            const auto& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
            BoneTrack& track = tracks[bone->second];
            track.bone = bone->second;
            const auto times = Floats<1>(sampler.input, "clip times");
            // A bone's second channel reuses the track. Without clearing, two channels of 3 keys
            // each would leave 6 times for 3 values.
            track.times.clear();
            for (const auto& t : times) {
                track.times.push_back(t.x);
                // The clip lasts until the latest key of its channels: ends at 0.8 and 1.2 give
                // 1.2.
                clip.duration = std::max(clip.duration, t.x);
            }
            if (channel.target_path == "rotation") {
                // The vector holds x, y, z, w as in the file, and the quaternion is again built
                // with w first.
                for (const auto& q : Floats<4>(sampler.output, "clip rotations"))
                    track.rotations.emplace_back(q.w, q.x, q.y, q.z);
            } else if (channel.target_path == "translation") {
                track.translations = Floats<3>(sampler.output, "clip translations");
            }
        }
        for (auto& [_, track] : tracks)
            clip.tracks.push_back(std::move(track));
        return clip;
    }
};
} // namespace

ModelData ReadModelFile(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    // The loader's own words for a missing file repeat the path twice over.
    if (std::error_code ec; !std::filesystem::is_regular_file(path, ec)) {
        throw ModelFileError(path,
                             std::filesystem::exists(path, ec) ? "not a regular file" : "does not exist");
    }
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, path))
        throw ModelFileError(path, error.empty() ? "not a glTF binary file" : error);
    const Reader reader{path, model};
    ModelData out;
    for (const auto& mesh : model.meshes)
        out.meshes.push_back(reader.Mesh(mesh));
    if (out.meshes.empty()) reader.Fail("holds no mesh");
    std::map<int, int> boneOfNode;
    if (!model.skins.empty()) out.rig.skeleton = reader.SkeletonOf(model.skins.front(), boneOfNode);
    for (const auto& animation : model.animations)
        out.rig.clips.push_back(reader.Clip(animation, boneOfNode));
    for (const MeshData& mesh : out.meshes) {
        if (mesh.Skinned() && out.rig.skeleton.BoneCount() == 0)
            reader.Fail("mesh " + mesh.name + " is skinned but the file has no skeleton");
        for (const auto& j : mesh.joints) {
            if (std::max({j.x, j.y, j.z, j.w}) >= out.rig.skeleton.BoneCount())
                reader.Fail("mesh " + mesh.name + " is weighted to a bone the skeleton lacks");
        }
    }
    return out;
}

} // namespace moorwake::engine::anim
