// Keeps the tools library non-empty.
namespace tools_common_anchor { int unused = 0; }
