// The wizard's page sequence as one table: which page Next opens and which page
// Back returns to, by edition and by the setup type page's selection.
//
// The German edition offers the three programs through the setup type and custom
// pages; every other edition installs the solver alone through the destination
// page. Next hides a page and opens the next modally; Back closes the page and
// shows the one that opened it. The summary page opens the copying page without
// modality.
#pragma once

namespace setup {

enum class TPage { None, Welcome, Destination, SetupType, Custom, Folder, Summary, Copying };

// Next's target from a page; None where Next opens nothing.
TPage NextPage(TPage from, int setupLanguage, bool customSelected);
// Back's target from a page; None for the welcome page, which has no Back.
TPage BackPage(TPage from, int setupLanguage, bool customSelected);

}  // namespace setup
