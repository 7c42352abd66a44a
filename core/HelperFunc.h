#pragma once
// Kept for the code that names it; it has no members.
class HelperFunc {};
