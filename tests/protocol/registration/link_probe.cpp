// A static library that links the schema without naming any of its types.
int ZoltProtocolLinkProbe() { return 1; }
