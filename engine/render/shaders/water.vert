// The sea: a grid whose vertices rise and fall in slow waves, lit per vertex with a sun glint.
layout(location = 0) in vec3 aPosition;

uniform mat4 uViewProj;
uniform float uTime;
uniform vec4 uColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec4 vColour;
out float vFog;

void main() {
    vec3 p = aPosition;
    float w1 = sin(p.x * 0.21 + uTime * 1.1), w2 = sin(p.z * 0.17 - uTime * 0.8);
    p.y += 0.18 * w1 + 0.14 * w2;
    vec3 normal = normalize(vec3(-0.04 * cos(p.x * 0.21 + uTime * 1.1), 1.0, -0.03 * cos(p.z * 0.17 - uTime * 0.8)));
    vec3 toEye = normalize(uCameraPos - p);
    float glint = pow(max(dot(reflect(-uLightDir, normal), toEye), 0.0), 24.0);
    float lambert = max(dot(normal, uLightDir), 0.0);
    vec3 c = uColour.rgb * (uAmbient + uLightColour * lambert) + uLightColour * glint * 0.5;
    // The sea is clearer looking down and more opaque toward the horizon.
    float alpha = mix(uColour.a, 1.0, 1.0 - abs(toEye.y));
    vColour = vec4(c, alpha);
    float dist = length(p - uCameraPos);
    vFog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
