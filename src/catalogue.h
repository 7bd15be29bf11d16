// SPDX-License-Identifier: MIT
#ifndef ROD_CATALOGUE_H
#define ROD_CATALOGUE_H

#include <string>

// The folder that holds rod's message catalogues (LANG/LC_MESSAGES/rod.mo),
// as the platform finds it; only a build that translates its messages has
// one (ROD_NLS).
std::string catalogue_dir();

#endif
