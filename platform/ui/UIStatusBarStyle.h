#pragma once

// Dark text and glyphs for light screens (Default), or light ones for dark screens.
enum class UIStatusBarStyle { Default, LightContent };
