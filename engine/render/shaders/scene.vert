// The world's meshes: lighting per vertex (the shadow test, when on, per pixel), fog per vertex.
// Variants: SKINNED (bone palette), INSTANCED (a model matrix per instance), SHADOWS, DEPTH_ONLY, UNLIT.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in mat4 aInstanceModel;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
#ifdef SKINNED
uniform mat4 uBones[32];
#endif
#ifndef DEPTH_ONLY
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColour;  // times its intensity
uniform vec3 uAmbient;      // times its strength
uniform vec3 uCameraPos;
uniform vec3 uFog;          // start, end, 1 when on
out vec4 vColour;           // rgb: ambient part or the flat colour; a: alpha
out float vFog;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vDiffuse;
out vec3 vShadowCoord;
#endif
#endif

void main() {
#ifdef INSTANCED
    mat4 model = aInstanceModel;
#else
    mat4 model = uModel;
#endif
#ifdef SKINNED
    mat4 skin = uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
                uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
    model = model * skin;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
#ifndef DEPTH_ONLY
    vec4 base = aColour * uTint;
#ifdef UNLIT
    vColour = base;
    vFog = 0.0;
#else
    vec3 normal = normalize(mat3(model) * aNormal);
    float lambert = max(dot(normal, uLightDir), 0.0);
    // A little light wraps round the dark side so low-poly faces there keep their shape.
    vec3 ambient = uAmbient * (0.75 + 0.25 * normal.y);
    float dist = length(world.xyz - uCameraPos);
    vFog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#ifdef SHADOWS
    vColour = vec4(base.rgb * ambient, base.a);
    vDiffuse = base.rgb * uLightColour * lambert;
    vec4 s = uShadowMatrix * world;
    vShadowCoord = s.xyz / s.w;
#else
    vColour = vec4(base.rgb * (ambient + uLightColour * lambert), base.a);
#endif
#endif
#endif
}
