/*
 * Deleters that free cairo and pango objects through their own destroy, unref or free calls, and
 * smart-pointer aliases that pair each type with its deleter so the handle releases the object
 * when it goes out of scope.
 */
#pragma once

#include <memory>

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

// Owning handles for the cairo and pango objects the renderer keeps.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
struct PangoAttrListUnref {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct PangoFontDescriptionFree {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};

// GObjectPtr serves any GObject type through g_object_unref; SharedCairoSurface names no deleter,
// so one must be passed each time such a pointer is made.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;
// Surfaces shared between a cache and the images drawing them.
using SharedCairoSurface = std::shared_ptr<cairo_surface_t>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, PangoAttrListUnref>;
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionFree>;
