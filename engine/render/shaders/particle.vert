// Particles of one burst as points: each flies from the origin on its own hashed direction and fades out.
uniform mat4 uViewProj;
uniform vec3 uOrigin;
uniform vec4 uColour;
uniform vec4 uMotion;  // age, lifetime, speed, gravity
uniform vec2 uSize;    // scene units, pixels per scene unit at distance 1
uniform float uSeed;
uniform vec3 uCameraPos;
out vec4 vColour;

float Hash(float n) { return fract(sin(n) * 43758.5453); }

void main() {
    float id = float(gl_VertexID) + uSeed * 131.0;
    float birth = Hash(id * 1.7) * 0.3 * uMotion.y;
    float t = uMotion.x - birth;
    float life = t / uMotion.y;
    vec3 dir = normalize(vec3(Hash(id) - 0.5, Hash(id + 0.31) * 0.9 + 0.2, Hash(id + 0.73) - 0.5));
    float speed = uMotion.z * (0.4 + 0.6 * Hash(id + 0.11));
    vec3 p = uOrigin + dir * speed * t + vec3(0.0, 0.5 * uMotion.w * t * t, 0.0);
    gl_Position = uViewProj * vec4(p, 1.0);
    float visible = step(0.0, t) * step(life, 1.0);
    float dist = max(length(p - uCameraPos), 0.1);
    gl_PointSize = visible * max(uSize.x * uSize.y / dist * (1.0 - 0.6 * life), 1.0);
    vColour = vec4(uColour.rgb * (1.2 - 0.5 * life), uColour.a * (1.0 - life) * visible);
}
