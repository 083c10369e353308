// The sky: one triangle over the whole view, each corner carrying its view direction.
uniform mat4 uInverseViewProj;
out vec3 vDirection;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(corner, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
