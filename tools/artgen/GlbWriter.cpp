// glTF binary output through tinygltf: one buffer, one accessor per attribute, bones as nodes of one skin.
#include "GlbWriter.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <stdexcept>

namespace moorwake::tools {

namespace {
// Appends raw arrays to the model's first buffer and describes each with a buffer view and an
// accessor, handing back the accessor index. The model must already have that buffer, and it is
// held by reference, so it has to outlive the packer.
struct Packer {
    tinygltf::Model& model;

    int Add(const void* data, size_t bytes, size_t count, int componentType, int type, int target,
            bool normalised = false) {
        auto& buffer = model.buffers.front().data;
        // glTF wants an accessor's data aligned to its component size; starting every block on 4
        // bytes covers the floats and 32-bit indices. A buffer of 13 bytes would first grow to 16.
        while (buffer.size() % 4 != 0)
            buffer.push_back(0);
        const size_t offset = buffer.size();
        buffer.resize(offset + bytes);
        std::memcpy(buffer.data() + offset, data, bytes);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = offset;
        view.byteLength = bytes;
        // Target 0 stands for no target: inverse bind matrices and animation keys are not vertex
        // or index data.
        if (target != 0) view.target = target;
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.normalized = normalised;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    template <typename T> int Floats(const std::vector<T>& values, int type) {
        return Add(values.data(), values.size() * sizeof(T), values.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                   type, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
};

// glTF requires bounds on POSITION accessors. The start values are reversed so that the first
// vertex replaces both; an empty list leaves them at 1e30 and -1e30.
void SetMinMax(tinygltf::Accessor& a, const std::vector<glm::vec3>& p) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& v : p) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    a.minValues = {lo.x, lo.y, lo.z};
    a.maxValues = {hi.x, hi.y, hi.z};
}
} // namespace

// Bones are written as the first nodes, so bone number, node index and joint index are the same
// value. The skin, the child lists and the animation targets rely on this, so nothing may add a
// node before the bones.
void WriteGlb(const GlbContent& content, const std::string& path) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "moorwake artgen";
    model.buffers.emplace_back();
    Packer pack{model};
    tinygltf::Scene scene;

    std::vector<glm::vec3> world(content.bones.size());
    for (size_t i = 0; i < content.bones.size(); ++i) {
        const RigBone& b = content.bones[i];
        // Sums offsets down the chain, which needs each parent listed before its children; rest
        // rotations are identity, so adding is enough. With the human bones, the chest comes to
        // 0.85 + 0.12 + 0.25 = 1.22 high.
        world[i] = (b.parent >= 0 ? world[static_cast<size_t>(b.parent)] : glm::vec3(0.0f)) + b.offset;
        tinygltf::Node node;
        node.name = b.name;
        node.translation = {b.offset.x, b.offset.y, b.offset.z};
        model.nodes.push_back(node);
    }
    for (size_t i = 0; i < content.bones.size(); ++i) {
        const int parent = content.bones[i].parent;
        if (parent >= 0) {
            model.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(i));
        } else {
            scene.nodes.push_back(static_cast<int>(i));
        }
    }
    if (!content.bones.empty()) {
        std::vector<glm::mat4> inverseBinds;
        tinygltf::Skin skin;
        for (size_t i = 0; i < content.bones.size(); ++i) {
            // Takes a vertex from model space to the bone's own space: for a chest at 1.22 it is a
            // shift of -1.22 in y.
            inverseBinds.push_back(glm::translate(glm::mat4(1.0f), -world[i]));
            skin.joints.push_back(static_cast<int>(i));
        }
        skin.inverseBindMatrices =
            pack.Add(inverseBinds.data(), inverseBinds.size() * sizeof(glm::mat4), inverseBinds.size(),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
        // Names node 0 as the skeleton root, so the first bone must be the root of the others.
        skin.skeleton = 0;
        model.skins.push_back(skin);
    }

    for (const MeshBuilder& mb : content.meshes) {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec4> colours, weights;
        std::vector<glm::u8vec4> joints;
        std::vector<uint32_t> indices;
        for (const Vertex& v : mb.Vertices()) {
            // Vertices are not shared, so the indices just count 0, 1, 2 and each run of three
            // makes a triangle.
            indices.push_back(static_cast<uint32_t>(positions.size()));
            positions.push_back(v.position);
            normals.push_back(v.normal);
            colours.push_back(v.colour);
            // Full weight on a single bone keeps each part rigid; the other three slots only fill
            // the four-wide layout of the format.
            joints.emplace_back(v.bone, 0, 0, 0);
            weights.emplace_back(1, 0, 0, 0);
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.attributes["POSITION"] = pack.Floats(positions, TINYGLTF_TYPE_VEC3);
        // Has to follow the POSITION call directly, because back() means the accessor added last.
        SetMinMax(model.accessors.back(), positions);
        prim.attributes["NORMAL"] = pack.Floats(normals, TINYGLTF_TYPE_VEC3);
        prim.attributes["COLOR_0"] = pack.Floats(colours, TINYGLTF_TYPE_VEC4);
        if (!content.bones.empty()) {
            prim.attributes["JOINTS_0"] = pack.Add(joints.data(), joints.size() * 4, joints.size(),
                                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                                                   TINYGLTF_TARGET_ARRAY_BUFFER);
            prim.attributes["WEIGHTS_0"] = pack.Floats(weights, TINYGLTF_TYPE_VEC4);
        }
        prim.indices =
            pack.Add(indices.data(), indices.size() * 4, indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                     TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Mesh mesh;
        mesh.name = mb.Name();
        mesh.primitives.push_back(prim);
        model.meshes.push_back(mesh);
        tinygltf::Node node;
        node.name = mb.Name();
        node.mesh = static_cast<int>(model.meshes.size() - 1);
        if (!content.bones.empty()) node.skin = 0;
        model.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
    }

    for (const ClipSpec& clip : content.clips) {
        tinygltf::Animation animation;
        animation.name = clip.name;
        // glTF animations have no loop flag of their own, so it travels in extras.
        tinygltf::Value::Object extras;
        extras["loop"] = tinygltf::Value(clip.loop);
        animation.extras = tinygltf::Value(extras);
        for (const ClipKeys& keys : clip.keys) {
            const int input = pack.Add(keys.times.data(), keys.times.size() * 4, keys.times.size(),
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 0);
            // Taking the ends as bounds needs at least one key and ascending times. glTF requires
            // these bounds on sampler input.
            float lo = keys.times.front(), hi = keys.times.back();
            model.accessors.back().minValues = {lo};
            model.accessors.back().maxValues = {hi};
            // The rotation and translation channels of a bone share the one time accessor, but
            // each gets its own sampler. The bone number serves directly as the target node.
            auto channel = [&](const std::string& pathName, int output) {
                tinygltf::AnimationSampler sampler;
                sampler.input = input;
                sampler.output = output;
                sampler.interpolation = "LINEAR";
                animation.samplers.push_back(sampler);
                tinygltf::AnimationChannel ch;
                ch.sampler = static_cast<int>(animation.samplers.size() - 1);
                ch.target_node = keys.bone;
                ch.target_path = pathName;
                animation.channels.push_back(ch);
            };
            if (!keys.rotations.empty()) {
                // glTF stores quaternions as x, y, z, w, so the parts are copied by name and not
                // by the memory order of glm::quat.
                std::vector<glm::vec4> xyzw;
                for (const glm::quat& q : keys.rotations)
                    xyzw.emplace_back(q.x, q.y, q.z, q.w);
                channel("rotation", pack.Add(xyzw.data(), xyzw.size() * 16, xyzw.size(),
                                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 0));
            }
            // An animated translation replaces the node's own, so these keys must hold the full
            // offset from the parent, not a change to the rest offset.
            if (!keys.translations.empty()) {
                channel("translation", pack.Add(keys.translations.data(), keys.translations.size() * 12,
                                                keys.translations.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                TINYGLTF_TYPE_VEC3, 0));
            }
        }
        model.animations.push_back(animation);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    // The flags turn off embedded images, embedded buffers and pretty printing, and the last one
    // selects binary output.
    if (!writer.WriteGltfSceneToFile(&model, path, false, false, false, true))
        throw std::runtime_error("cannot write " + path);
}

} // namespace moorwake::tools
