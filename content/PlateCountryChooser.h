#pragma once
// The country chooser screen "CountrySelection": every flag picture in a grid; whoever opens it
// sets its CountrySelection::OnSelection.
namespace content {

void RegisterCountrySelection();

} // namespace content
