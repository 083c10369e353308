// A round, soft-edged particle.
in vec4 vColour;
out vec4 fragColour;

void main() {
    vec2 d = gl_PointCoord - vec2(0.5);
    float r = dot(d, d) * 4.0;
    if (r > 1.0 || vColour.a <= 0.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * (1.0 - r * r));
}
