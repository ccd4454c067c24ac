// Contracts of the engine's calls.
//
// ENGINE_ASSERT(condition, "what the caller broke") checks a contract in
// Debug, sanitizer and validating builds (ROTORFALL_CONTRACTS, or no NDEBUG)
// and costs nothing in a release build. A broken contract goes to the
// handler: by default one line on stderr, "engine: broken: <what> (file:line)",
// and an abort, so a run stops at the first one.
#pragma once

#if defined(ROTORFALL_CONTRACTS) || !defined(NDEBUG)
#define ENGINE_CONTRACTS 1
#else
#define ENGINE_CONTRACTS 0
#endif

namespace engine {

constexpr bool kContractsChecked = ENGINE_CONTRACTS != 0;

using BrokenContractHandler = void (*)(const char* what, const char* file, int line);
// Installs `handler` (null: the default, which aborts) and returns the one
// installed before. Tests install one that records.
BrokenContractHandler setBrokenContractHandler(BrokenContractHandler handler);
void contractBroken(const char* what, const char* file, int line);

// Built with ROTORFALL_VALIDATE: the scene manager checks its world after
// every frame (the tree, the action chains, the update list) and reports the
// first broken invariant as a broken contract.
bool framesValidated();

} // namespace engine

#if ENGINE_CONTRACTS
#define ENGINE_ASSERT(condition, what) \
    ((condition) ? (void)0 : ::engine::contractBroken(what, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition, what) ((void)sizeof(!(condition)))
#endif
