// What screen readers and accessibility-driven tools see of the ribbon: every button with
// its one-line caption as name, its hint as description and the action that fits it
// (press, toggle, or show a menu that really opens); the entries of galleries and lists as
// named children that can be pressed; groups and pages by their captions; only the tabs
// that are shown. Actions run after the accessibility call has returned, so that a command
// that opens a modal window does not hold the caller.
#pragma once

class QObject;
class QWidget;

namespace Platform {

class RibbonItem;

namespace RibbonAccessible {

// Installs the ribbon's accessibility factory; safe to call more than once.
void install();

// Marks the widgets the factory describes.
void markButton(QWidget *button, RibbonItem *item); // item: nullptr for a plain menu button
void markTabs(QWidget *tabBar);
void markPages(QWidget *stack);
void markGrouping(QWidget *widget); // a group or a page, named by its accessible name

} // namespace RibbonAccessible

} // namespace Platform
