/*
 * Tags that tell the kinds of UI object apart.
 */
#pragma once

namespace uikit {

enum class ObjectType {
    Image,
    Text,
    Graph,
    Loader,
    Group,
    Component,
    Button,
    List,
    ProgressBar,
    Window,
    Root,
};

}  // namespace uikit
