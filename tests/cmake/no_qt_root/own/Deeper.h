#pragma once
#include <vector>
#include <QObject>
